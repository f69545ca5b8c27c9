// SPDX-License-Identifier: GPL-3.0-or-later
// The band runs off the GUI thread: while a replicate takes seconds, the window goes on handling
// its events, and Cancel (or closing the window) stops the band before the button's click returns.
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <atomic>
#include <thread>

#include "support/temp_dir.h"
#include "ui/results_window.h"
#include "ui/session_support.h"

namespace serix::testing {
namespace {

// A band whose every replicate takes 2 seconds, and looks at the cancel flag as the estimation
// does, often within a replicate.
struct SlowBand {
    std::atomic<bool> returned = false;
    std::atomic<int> finished = 0;
    BandResult operator()(const BandOptions& o) {
        BandResult r;
        r.Replicates = o.Replicates;
        for (int k = 0; k < o.Replicates && !r.Cancelled; ++k) {
            QElapsedTimer replicate;
            replicate.start();
            while (replicate.elapsed() < 2000 && !r.Cancelled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                r.Cancelled = o.Cancel != nullptr && o.Cancel->load();
            }
            if (!r.Cancelled) {
                ++finished;
                o.Progress(k + 1, o.Replicates);
            }
        }
        returned = true;
        return r;
    }
};

TEST(BandThread, EventsRunWhileAReplicateTakesSecondsAndCancelStopsIt) {
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "the window closed" : "Cancel pressed");
        TempDir dir;
        ScriptedModals modals;
        std::vector<int> quits;
        const std::unique_ptr<Session> session = StartPollSession(modals, dir, quits);
        ClickThrough(*session, {"cmdAggOK", "cmdOptionsOK"});
        ResultsWindow* results = session->Results();
        ASSERT_NE(results, nullptr);
        auto slow = std::make_shared<SlowBand>();
        results->SetBandCall([slow](const BandOptions& o) { return (*slow)(o); });

        // A timer every 200 ms: the longest gap between its ticks says how long events waited.
        QElapsedTimer clock;
        qint64 last = -1, longestGap = 0;
        int ticks = 0;
        bool runningAtCancel = false;
        QTimer timer;
        timer.setInterval(200);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            if (last >= 0) longestGap = std::max(longestGap, now - last);
            last = now;
            // Well inside the first replicate: cancel it.
            if (++ticks != 6) return;
            runningAtCancel = results->BandRunning() && !slow->returned;
            if (byClosing) {
                results->close();
                return;
            }
            auto* progress = results->findChild<QProgressDialog*>("bandProgress");
            ASSERT_NE(progress, nullptr);
            auto* cancel = progress->findChild<QPushButton*>();  // its one button
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        });
        clock.start();
        timer.start();
        modals.answers.push_back("5");
        FindIn<QAbstractButton>(results, "cmdBand")->click();
        timer.stop();

        EXPECT_GE(ticks, 6);
        EXPECT_TRUE(runningAtCancel);
        EXPECT_LT(longestGap, 1000);  // a replicate blocking the window would make it 2000 or more
        EXPECT_TRUE(slow->returned);  // no replicate runs on after the click has returned
        EXPECT_EQ(slow->finished, 0);
        EXPECT_FALSE(results->BandRunning());
        EXPECT_FALSE(results->Result().Band.has_value());
        EXPECT_EQ(results->isVisible(), !byClosing);
    }
}

}  // namespace
}  // namespace serix::testing
