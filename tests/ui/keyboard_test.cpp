// SPDX-License-Identifier: GPL-3.0-or-later
// The whole run by keyboard alone, and what a screen reader reads: every input named by its
// label, the dimension group named, both charts named and described, the read-out announced.
#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>

#include "support/temp_dir.h"
#include "ui/items_table.h"
#include "ui/manual.h"
#include "ui/results_chart_view.h"
#include "ui/results_window.h"
#include "ui/session_support.h"

namespace serix::testing {
namespace {

QString AccessibleText(QObject* o, QAccessible::Text t) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    EXPECT_NE(i, nullptr);
    return i != nullptr ? i->text(t) : QString();
}

// Counts the mouse events the application sees.
class MouseCounter : public QObject {
public:
    int events = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: ++events; break;
            default: break;
        }
        return false;
    }
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        qApp->installEventFilter(&mouse);
    }
    void TearDown() override {
        qApp->removeEventFilter(&mouse);
    }
    static QString FocusName() {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName() : QString();
    }
    static void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, key, m); }

    MouseCounter mouse;
    ScriptedModals modals;
    std::vector<int> quits;
};

TEST_F(KeyboardTest, AWholeRunWithoutTheMouse) {
    TempDir dir;
    const std::unique_ptr<Session> started = StartPollSession(modals, dir, quits);
    Session& session = *started;
    Form1* form = session.Form();
    // The window takes the keyboard by itself, on the aggregation chosen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(FocusName(), "optAnnual");

    // A mnemonic clicks its button as a press would, shown for a moment first.
    Key(form, Qt::Key_Q, Qt::AltModifier);  // &Quarterly
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindIn<QRadioButton>(form, "optQuarterly")->isChecked(); }));
    Key(form, Qt::Key_Return);  // the step's default button, Select
    ASSERT_TRUE(FindIn<QWidget>(form, "txtBeginYear")->isVisible());
    EXPECT_EQ(FocusName(), "txtBeginYear");

    // Tab follows the layout: down the first column, then the second, then the buttons.
    QStringList order;
    for (int i = 0; i < 10; ++i) {
        Key(QApplication::focusWidget(), Qt::Key_Tab);
        order << FocusName();
    }
    EXPECT_EQ(order, QStringList({"txtBeginPeriod", "txtEndYear", "txtEndPeriod", "chkKeepZeros", "Option1",
                                  "chkEccentric", "chkSmoothing", "chkStateSpace", "cmdOptionsOK", "cmdCancel"}));
    Key(form, Qt::Key_2, Qt::AltModifier);  // &2 dimensions
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindIn<QRadioButton>(form, "Option2")->isChecked(); }));
    Key(FindIn<QWidget>(form, "txtEndYear"), Qt::Key_Return);  // Enter in a box: the default button, OK

    ResultsWindow* results = session.Results();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(results));
    auto* tabs = FindIn<QTabWidget>(results, "tabs");
    Key(results, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    Key(results, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // The chart takes the focus, and the arrows move the read-out period by period.
    ResultsChartView& chart = results->Chart();
    for (int i = 0; i < 30 && QApplication::focusWidget() != &chart; ++i) Key(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &chart);
    const int periods = static_cast<int>(results->Result().Periods.size());
    const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Right, 1},       {Qt::Key_Right, 2}, {Qt::Key_Left, 1},
                                             {Qt::Key_Left, 1},        {Qt::Key_End, periods},
                                             {Qt::Key_Right, periods}, {Qt::Key_Home, 1}};
    for (const auto& [key, period] : moves) {
        Key(&chart, key);
        ASSERT_TRUE(chart.ReadOut().has_value());
        EXPECT_EQ(chart.ReadOut()->period, period);
        EXPECT_EQ(chart.ReadOut()->dimension, 1);
    }
    Key(&chart, Qt::Key_Down);
    EXPECT_EQ(chart.ReadOut()->dimension, 2);
    EXPECT_EQ(chart.ReadOut()->period, 1);
    // A screen reader reads the read-out as the chart's value (its change is announced).
    const QString value = AccessibleText(&chart, QAccessible::Value);
    EXPECT_EQ(value, chart.ReadOutText());
    EXPECT_TRUE(value.startsWith("1990.1 (1990-01-01 to 1990-03-31)\nDimension 2: ")) << value.toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&chart)->role(), QAccessible::Chart);

    // Ctrl+S saves the chart, Ctrl+C copies what the tab shows, F1 opens the manual.
    modals.saves.push_back(FileChoice{dir.File("chart.svg"), 2});
    Key(results, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(dir.File("chart.svg")));
    Key(results, Qt::Key_Tab, Qt::ControlModifier);
    Key(results, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), results->Items().TabSeparatedText());
    Key(results, Qt::Key_F1);
    ASSERT_EQ(modals.openedDocuments.size(), 1u);
    EXPECT_NE(modals.openedDocuments[0].find("#the-results-window"), std::string::npos) << modals.openedDocuments[0];

    // Escape closes the results; the main window has the keyboard again and Enter is its OK.
    Key(results, Qt::Key_Escape);
    EXPECT_FALSE(results->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    Key(form, Qt::Key_Return);
    ASSERT_FALSE(modals.messages.empty());
    EXPECT_EQ(modals.messages.back().text.rfind("Output files are:", 0), 0u);
    EXPECT_EQ(quits, std::vector<int>({0}));
    EXPECT_EQ(mouse.events, 0);
}

TEST_F(KeyboardTest, EveryInputAndBothChartsHaveNamesAndTheDimensionsAGroup) {
    TempDir dir;
    const std::unique_ptr<Session> started = StartPollSession(modals, dir, quits);
    Session& session = *started;
    Form1* form = session.Form();
    FindIn<QAbstractButton>(form, "optDaily")->click();  // every field of the panel shown
    FindIn<QAbstractButton>(form, "cmdAggOK")->click();
    const std::pair<const char*, const char*> names[] = {
        {"txtBeginYear", "Beginning Year"}, {"txtBeginPeriod", "Month"}, {"txtBeginDay", "Day"},
        {"txtEndYear", "Ending Year"},      {"txtEndPeriod", "Month"},   {"txtEndDay", "Day"},
        {"Option1", "1"},                   {"Option2", "2"},            {"chkEccentric", "Eccentric Calendar"},
        {"chkSmoothing", "Smoothing on Raw Data Series"},                {"chkKeepZeros", "Zero Is a Reading"},
        {"cmdOptionsOK", "OK"},
        {"cmdCancel", "Cancel"},
    };
    for (const auto& [control, name] : names) {
        QWidget* w = FindIn<QWidget>(form, control);
        ASSERT_TRUE(w->isVisible()) << control;
        EXPECT_EQ(AccessibleText(w, QAccessible::Name), name) << control;
    }
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(FindIn<QWidget>(form, "Option1")->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "Dimensions to Extract");
    QWidget* progress = FindIn<QWidget>(form, "chart");
    EXPECT_EQ(AccessibleText(progress, QAccessible::Name), "Progress chart");
    EXPECT_FALSE(AccessibleText(progress, QAccessible::Description).isEmpty());

    FindIn<QAbstractButton>(form, "cmdOptionsOK")->click();
    ASSERT_NE(session.Results(), nullptr);
    ResultsChartView& chart = session.Results()->Chart();
    EXPECT_EQ(AccessibleText(&chart, QAccessible::Name), "Chart");
    const QString description = AccessibleText(&chart, QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QStringLiteral("Dimension 1: %1 daily periods, ")
                                           .arg(session.Results()->Result().Periods.size())))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QRegularExpression(", from [0-9]+\\.[0-9] to [0-9]+\\.[0-9]$")))
        << description.toStdString();
}

// F1's manual: the installed HTML first, then the README of a build, else none.
TEST(Manual, TheInstalledManualFirstThenTheBuildsReadme) {
    TempDir dir;
    const std::filesystem::path bin = dir.Path() / "prefix" / "bin";
    std::filesystem::create_directories(bin);
    const QString programDir = QString::fromStdString(bin.string());
    const bool systemManual = std::filesystem::exists("/usr/share/doc/serix/README.html");
    if (!systemManual) {
        EXPECT_FALSE(FindManual(programDir, "s").has_value());
    }
    EXPECT_TRUE(NoManualText(programDir).contains("share/doc/serix/README.html"));
    // A build's program sits two folders below the top of its tree (build/TYPE/serix).
    std::filesystem::create_directories(dir.Path() / "tree" / "build" / "rel");
    dir.Write("tree/README.md", "# Serix\n");
    const auto build = FindManual(QString::fromStdString((dir.Path() / "tree" / "build" / "rel").string()), "s");
    ASSERT_TRUE(build.has_value());
    if (!systemManual) {
        EXPECT_EQ(build->toLocalFile().toStdString(), dir.File("tree/README.md"));
    }
    // The HTML a build makes beside the program comes before the tree's README.
    std::filesystem::create_directories(dir.Path() / "tree" / "build" / "rel" / "packaging");
    dir.Write("tree/build/rel/packaging/README.html", "<html></html>");
    const auto html = FindManual(QString::fromStdString((dir.Path() / "tree" / "build" / "rel").string()), "s");
    ASSERT_TRUE(html.has_value());
    if (!systemManual) {
        EXPECT_EQ(html->toLocalFile().toStdString(), dir.File("tree/build/rel/packaging/README.html"));
    }
    std::filesystem::create_directories(dir.Path() / "prefix" / "share" / "doc" / "serix");
    dir.Write("prefix/share/doc/serix/README.html", "<html></html>");
    const auto installed = FindManual(programDir, "the-results-window");
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(installed->toLocalFile().toStdString(), dir.File("prefix/share/doc/serix/README.html"));
    EXPECT_EQ(installed->fragment(), "the-results-window");
}

}  // namespace
}  // namespace serix::testing
