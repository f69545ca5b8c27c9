// SPDX-License-Identifier: GPL-3.0-or-later
// The results window opens beside the main window inside the screen's available area, never over
// its OK button, at any scale factor; once closed, Ctrl+R and the chart's context menu show it again.
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <sstream>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "ui/results_window.h"
#include "ui/window_placement.h"
#include "ui/session_support.h"

namespace serix::testing {

// The geometry of a whole session, for a child process at a given scale factor: the screen's
// available area, the main window's frame and OK button, and the results window's frame, each
// "x y w h" on a line of its own.
int PrintResultsPlacement() {
    TempDir dir;
    ScriptedModals modals;
    std::vector<int> quits;
    const std::unique_ptr<Session> session = StartPollSession(modals, dir, quits);
    Form1* form = session->Form();
    if (form == nullptr || !QTest::qWaitForWindowExposed(form)) return 3;
    ClickThrough(*session, {"optQuarterly", "cmdAggOK", "cmdOptionsOK"});
    ResultsWindow* results = session->Results();
    if (results == nullptr || !QTest::qWaitForWindowExposed(results)) return 4;
    const auto print = [](const char* what, const QRect& r) {
        std::printf("%s %d %d %d %d\n", what, r.x(), r.y(), r.width(), r.height());
    };
    const QWidget* ok = form->findChild<QPushButton*>("cmdCancel");
    print("available", form->screen()->availableGeometry());
    print("main", form->frameGeometry());
    print("ok", QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
    print("results", results->frameGeometry());
    std::fflush(stdout);
    return 0;
}

namespace {

QRect Framed(const QRect& client, const QMargins& frame) { return client.marginsAdded(frame); }

// Placement alone, over screens of 1600 x 1000 pixels at scale 1, 1.5 and 2 (as logical areas),
// with and without a window manager's frame, and a screen smaller than the window's minimum.
TEST(ResultsPlacement, BesideTheMainWindowOrClearOfItsOkButtonAndOnTheScreen) {
    struct Case {
        const char* name;
        QRect available;
        QMargins frame;
        bool beside;  // room to the right of the main window
    };
    const Case cases[] = {
        {"scale 1", QRect(0, 0, 1600, 1000), {}, true},
        {"scale 1, framed", QRect(0, 0, 1600, 1000), QMargins(4, 24, 4, 4), true},
        {"scale 1.5", QRect(0, 0, 1067, 667), {}, false},
        {"scale 1.5, framed", QRect(0, 0, 1067, 667), QMargins(4, 24, 4, 4), false},
        {"scale 2", QRect(0, 0, 800, 500), {}, false},
        {"scale 2, framed, panel at the top", QRect(0, 30, 800, 470), QMargins(4, 24, 4, 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementInput in;
        in.available = c.available;
        in.mainFrame = QRect(20, 55, 664, 452).marginsAdded(c.frame);
        in.keepFree = QRect(556, 367, 97, 25);
        in.preferred = QSize(980, 700);
        in.minimum = QSize(240, 180);
        in.frame = c.frame;
        const QRect placed = Framed(PlaceResultsWindow(in), c.frame);
        EXPECT_TRUE(c.available.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                                  << placed.height();
        EXPECT_FALSE(placed.intersects(in.keepFree));
        EXPECT_GE(placed.width(), in.minimum.width());
        EXPECT_GE(placed.height(), in.minimum.height());
        EXPECT_EQ(!placed.intersects(in.mainFrame), c.beside);
        if (c.beside) {
            EXPECT_EQ(placed.top(), in.mainFrame.top());
        }
    }
    // A screen smaller than the window's least size: the whole screen, no more.
    PlacementInput tiny;
    tiny.available = QRect(0, 0, 200, 150);
    tiny.mainFrame = QRect(0, 0, 200, 150);
    tiny.keepFree = QRect(100, 100, 50, 20);
    tiny.preferred = QSize(980, 700);
    tiny.minimum = QSize(240, 180);
    EXPECT_EQ(PlaceResultsWindow(tiny), tiny.available);
}

// The real windows in a child process per scale factor, on a 1600 x 1000 screen.
TEST(ResultsPlacement, TheRealWindowsAtScaleOneOneAndAHalfAndTwo) {
    TempDir dir;
    const std::string screens = dir.Write(
        "screens.json",
        R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "dpr": 1}]})");
    for (const char* scale : {"1", "1.5", "2"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        const CommandResult child =
            RunShell(ExeCommand(QCoreApplication::applicationFilePath().toStdString(), {"--print-results-placement"},
                                "QT_SCALE_FACTOR=" + std::string(scale) + " QT_QPA_PLATFORM=offscreen:configfile=" + screens));
        ASSERT_EQ(child.exitCode, 0) << child.err;
        std::map<std::string, QRect> at;
        std::istringstream lines(child.out);
        std::string what;
        int x, y, w, h;
        while (lines >> what >> x >> y >> w >> h) at[what] = QRect(x, y, w, h);
        ASSERT_EQ(at.size(), 4u) << child.out;
        const double factor = std::stod(scale);
        EXPECT_NEAR(at["available"].width() * factor, 1600, 1);
        EXPECT_TRUE(at["available"].contains(at["results"])) << child.out;
        EXPECT_FALSE(at["results"].intersects(at["ok"])) << child.out;
        // Where there is room, beside the main window.
        if (factor == 1) {
            EXPECT_FALSE(at["results"].intersects(at["main"])) << child.out;
        }
    }
}

class ReopenTest : public ::testing::Test {
protected:
    ScriptedModals modals;
    std::vector<int> quits;
};

TEST_F(ReopenTest, CtrlRAndTheChartsMenuShowTheClosedResultsAgain) {
    TempDir dir;
    const std::unique_ptr<Session> started = StartPollSession(modals, dir, quits);
    Session& session = *started;
    Form1* form = session.Form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Before a run has finished there is nothing to show.
    QTest::keyClick(form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(session.Results(), nullptr);
    ClickThrough(session, {"cmdAggOK", "cmdOptionsOK"});
    ResultsWindow* results = session.Results();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));

    results->close();
    ASSERT_FALSE(results->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));  // closing the results gives the main window the keyboard
    QTest::keyClick(form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(session.Results(), results);  // the same window, as it was

    results->close();
    QStringList entries;
    auto* timer = new QTimer(form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [&entries, timer] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        timer->stop();
        for (QAction* a : menu->actions()) entries << Caption(a->text());
        menu->actions().front()->trigger();
        menu->close();
    });
    timer->start();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(100, 100), form->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(form, &event);
    EXPECT_EQ(entries, QStringList({"Show Results"}));
    EXPECT_TRUE(results->isVisible());
    EXPECT_TRUE(quits.empty());
}

}  // namespace
}  // namespace serix::testing
