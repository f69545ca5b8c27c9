// The smaller behaviours of the windows: a folder that cannot be opened is named in a message
// whose text can be copied; the read-out goes with a resize; the items' rows are compact; the file
// dialog opens where the last run's file was, a FILE argument still winning.
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSettings>
#include <filesystem>

#include "support/long_daily_result.h"
#include "support/temp_dir.h"
#include "ui/items_table.h"
#include "ui/results_chart_view.h"
#include "ui/results_window.h"
#include "ui/session.h"
#include "ui/window_support.h"

namespace serix::testing {
namespace {

class ResultsExtrasTest : public ::testing::Test {
protected:
    ResultsWindow* Run(const TempDir& dir, const char* aggregation = "optQuarterly") {
        modals.file = FileChoice{dir.Write("poll.txt", PollFile()), 3};
        modals.answers.push_back("poll");
        session = std::make_unique<Session>(modals, [](int) {});
        EXPECT_TRUE(session->Start());
        for (const char* name : {aggregation, "cmdAggOK", "cmdOptionsOK"})
            FindIn<QAbstractButton>(session->Form(), name)->click();
        return session->Results();
    }
    ScriptedModals modals;
    std::unique_ptr<Session> session;
};

TEST_F(ResultsExtrasTest, AFolderThatCannotBeOpenedIsNamedInAMessage) {
    struct Case {
        const char* name;
        bool opens, failsLater;
    };
    for (const Case c : {Case{"no opener", false, false}, Case{"the opener fails", true, true}}) {
        SCOPED_TRACE(c.name);
        modals = ScriptedModals();
        modals.folderOpens = c.opens;
        modals.folderFailsLater = c.failsLater;
        TempDir dir;
        ResultsWindow* results = Run(dir);
        ASSERT_NE(results, nullptr);
        FindIn<QAbstractButton>(results, "cmdOpenFolder")->click();
        ASSERT_EQ(modals.messages.size(), 1u);
        EXPECT_EQ(modals.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_NE(modals.messages[0].text.find(dir.Path().string()), std::string::npos) << modals.messages[0].text;
    }
    // Opened: no word.
    modals = ScriptedModals();
    TempDir dir;
    FindIn<QAbstractButton>(Run(dir), "cmdOpenFolder")->click();
    EXPECT_TRUE(modals.messages.empty());
}

TEST(MessageBox, ItsTextCanBeSelectedToCopy) {
    QtModalDialogs dialogs;
    Qt::TextInteractionFlags flags;
    WhenModalShown<QMessageBox>([&](QMessageBox* box) {
        flags = box->textInteractionFlags();
        box->accept();
    });
    dialogs.MessageBox(nullptr, "Serix", "The folder could not be opened.\n\n/tmp/x", MessageIcon::Exclamation);
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
}

TEST_F(ResultsExtrasTest, TheReadOutGoesWithAResizeAndRowsAreCompact) {
    TempDir dir;
    ResultsWindow* results = Run(dir);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));
    ResultsChartView& chart = results->Chart();
    chart.setFocus();
    QTest::keyClick(&chart, Qt::Key_End);
    ASSERT_TRUE(chart.ReadOut().has_value());
    results->resize(results->width() + 120, results->height() + 80);
    QApplication::processEvents();
    EXPECT_FALSE(chart.ReadOut().has_value());
    EXPECT_TRUE(chart.ReadOutText().isEmpty());

    const ItemsTable& items = results->Items();
    EXPECT_LE(items.verticalHeader()->defaultSectionSize(), items.fontMetrics().height() + 6);
}

// A daily series of 18,182 periods: the first frame draws each pixel column's extremes, so that it
// shows at once, and every period is drawn right after it.
TEST(ResultsFirstFrame, ALongSeriesShowsQuicklyThenInFull) {
    ScriptedModals modals;
    ResultsWindow window(LongDailyResult(18182), modals);
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ResultsChartView& chart = window.Chart();
    chart.repaint();
    EXPECT_EQ(chart.FirstDetail(), SeriesDetail::PerPixel);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QApplication::processEvents();
        return chart.LastDetail() == SeriesDetail::Full;
    }));
    // A short series is drawn in full from the first frame.
    ResultsWindow shortOne(LongDailyResult(300), modals);
    shortOne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shortOne));
    shortOne.Chart().repaint();
    EXPECT_EQ(shortOne.Chart().FirstDetail(), SeriesDetail::Full);
}

TEST(FileDialog, OpensWhereTheLastFileWasWithItsTypeAndAFileArgumentWins) {
    TempDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(dir.File("settings")));
    std::filesystem::create_directories(dir.Path() / "data");
    std::filesystem::create_directories(dir.Path() / "other");
    const std::string input = dir.Write("data/poll.txt", PollFile());
    const std::string named = dir.Write("other/named.dta", "");
    const std::vector<FileType> types = {{"Stata Dta File *.dta", "*.dta", kFileStata},
                                         {"Ascii File *.txt", "*.TXT", kFileAscii}};
    const auto folder = [](QFileDialog* d) { return d->directory().absolutePath().toStdString(); };

    QtModalDialogs first;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->selectedNameFilter().toStdString(), "Stata Dta File *.dta (*.dta *.DTA)");
        d->selectNameFilter(d->nameFilters().at(1));
        d->selectFile(QString::fromStdString(input));
        static_cast<QDialog*>(d)->accept();
    });
    const std::optional<FileChoice> chosen = first.OpenFile(nullptr, types, nullptr);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->fileType, 2);

    // The next start: the folder and the type of that file.
    std::string shownFolder, shownType;
    QtModalDialogs next;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        shownFolder = folder(d);
        shownType = d->selectedNameFilter().toStdString();
        d->reject();
    });
    EXPECT_FALSE(next.OpenFile(nullptr, types, nullptr).has_value());
    EXPECT_EQ(shownFolder, (dir.Path() / "data").string());
    EXPECT_EQ(shownType, "Ascii File *.txt (*.TXT *.txt)");

    // A file named on the command line: its folder and the type its name implies.
    QtModalDialogs withFile(named);
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        shownFolder = folder(d);
        shownType = d->selectedNameFilter().toStdString();
        d->reject();
    });
    EXPECT_FALSE(withFile.OpenFile(nullptr, types, nullptr).has_value());
    EXPECT_EQ(shownFolder, (dir.Path() / "other").string());
    EXPECT_EQ(shownType, "Stata Dta File *.dta (*.dta *.DTA)");
}

}  // namespace
}  // namespace serix::testing
