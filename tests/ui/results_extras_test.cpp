// SPDX-License-Identifier: GPL-3.0-or-later
// The smaller behaviours of the windows: a folder that cannot be opened is named in a message
// whose text can be copied; the read-out goes with a resize; the items' rows are compact; the file
// dialog opens where the last run's file was, a FILE argument still winning.
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <filesystem>

#include "support/long_daily_result.h"
#include "support/temp_dir.h"
#include "ui/items_table.h"
#include "ui/results_chart_view.h"
#include "ui/results_window.h"
#include "ui/session_support.h"

namespace serix::testing {
namespace {

class ResultsExtrasTest : public ::testing::Test {
protected:
    ResultsWindow* Run(const TempDir& dir) {
        session = StartPollSession(modals, dir, quits);
        ClickThrough(*session, {"optQuarterly", "cmdAggOK", "cmdOptionsOK"});
        return session->Results();
    }
    ScriptedModals modals;
    std::vector<int> quits;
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

// The desktop's opener fails where no file manager is installed: its exit status is seen, and
// the window told, instead of the failure going to standard error alone.
TEST(OpenFolder, TheOpenersFailureIsReported) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "bin");
    struct Case {
        const char* name;
        const char* script;
        bool failed;
    };
    const Case cases[] = {
        {"no file manager", "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n", true},
        {"opened", "#!/bin/sh\nexit 0\n", false},
    };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString((dir.Path() / "bin").string()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string opener = dir.Write("bin/xdg-open", c.script);
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        QtModalDialogs dialogs;
        bool failed = false;
        ASSERT_TRUE(dialogs.OpenFolder(dir.Path().string(), [&] { failed = true; }));
        // Until the opener has ended and its process is gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return qApp->findChildren<QProcess*>("desktopOpener").isEmpty(); }));
        EXPECT_EQ(failed, c.failed);
    }
    qputenv("PATH", path);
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
    // The read-out's box is drawn on the chart: its background's pixels, one box at a time.
    const auto boxPixels = [&chart] {
        const QImage shown = chart.grab().toImage();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) n += (shown.pixel(x, y) & 0xFFFFFF) == 0xFFFFF0;
        return n;
    };
    EXPECT_EQ(boxPixels(), 0);
    chart.setFocus();
    QTest::keyClick(&chart, Qt::Key_End);
    ASSERT_TRUE(chart.ReadOut().has_value());
    const int one = boxPixels();
    EXPECT_GT(one, 1000);
    for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Home, Qt::Key_Right}) QTest::keyClick(&chart, k);
    EXPECT_NEAR(boxPixels(), one, one / 5);  // moved, never doubled
    results->resize(results->width() + 120, results->height() + 80);
    QApplication::processEvents();
    EXPECT_FALSE(chart.ReadOut().has_value());
    EXPECT_TRUE(chart.ReadOutText().isEmpty());
    EXPECT_EQ(boxPixels(), 0);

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

    // The folder and type a dialog opens on, cancelled.
    const auto opensOn = [&](QtModalDialogs& dialogs, const FileChoice* startAgain = nullptr) {
        std::pair<std::string, std::string> shown;
        WhenModalShown<QFileDialog>([&](QFileDialog* d) {
            shown = {folder(d), d->selectedNameFilter().toStdString()};
            d->reject();
        });
        EXPECT_FALSE(dialogs.OpenFile(nullptr, types, startAgain).has_value());
        return shown;
    };
    // The next start: the folder and the type of that file.
    QtModalDialogs next;
    EXPECT_EQ(opensOn(next), std::make_pair((dir.Path() / "data").string(), std::string("Ascii File *.txt (*.TXT *.txt)")));
    // Started again: the failed run's file and type.
    const FileChoice failed{named, 2};
    EXPECT_EQ(opensOn(next, &failed),
              std::make_pair((dir.Path() / "other").string(), std::string("Ascii File *.txt (*.TXT *.txt)")));
    // A file named on the command line: its folder and the type its name implies.
    QtModalDialogs withFile(named);
    EXPECT_EQ(opensOn(withFile),
              std::make_pair((dir.Path() / "other").string(), std::string("Stata Dta File *.dta (*.dta *.DTA)")));
}

}  // namespace
}  // namespace serix::testing
