// SPDX-License-Identifier: GPL-3.0-or-later
// A stop asked for from outside the estimation is seen within one pass over the periods: the run
// ends with Cancelled before the next pass starts, and a band asked to stop forms no band.
#include <gtest/gtest.h>

#include <atomic>

#include "estimate/band.h"
#include "platform/failure.h"
#include "support/band_study.h"

namespace serix {
namespace {

using testing::AnalyzeSurvey;
using testing::MakeSyntheticSurvey;
using testing::TempDir;

testing::SyntheticDesign SmallDesign() { return {16, 18, 3, 7, 10, 0.2, 1000, 4, 4}; }

// Counts the passes drawn and asks for the stop when the given one has been drawn.
class StopAfterPass : public SilentDialogs {
public:
    StopAfterPass(std::atomic<bool>& stop, int pass) : stop_(stop), pass_(pass) {}
    void PlotLatentPass(RunState&) override {
        if (++passes == pass_) stop_ = true;
    }
    int passes = 0;

private:
    std::atomic<bool>& stop_;
    int pass_;
};

TEST(StopRequest, TheEstimationStopsBeforeItsNextPass) {
    // Pass 1 is the first forward sweep (the stop is seen before the backward one); pass 2 ends
    // the first iteration (seen as the second begins); pass 5 is the forward sweep of the third.
    for (const int pass : {1, 2, 5}) {
        TempDir dir;
        std::atomic<bool> stop = false;
        StopAfterPass ui(stop, pass);
        RunState st;
        st.UI = &ui;
        st.Stop = &stop;
        EXPECT_THROW(AnalyzeSurvey(st, MakeSyntheticSurvey(SmallDesign()), dir, false, 1), Cancelled) << pass;
        EXPECT_EQ(ui.passes, pass);
    }
}

TEST(StopRequest, ABandAskedToStopFormsNoBand) {
    TempDir dir;
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared =
        AnalyzeSurvey(st, MakeSyntheticSurvey(SmallDesign()), dir, false, 1);
    std::atomic<bool> cancel = false;
    BandOptions o;
    o.Replicates = 40;
    o.Threads = 2;
    o.Cancel = &cancel;
    // Asked as the first replicates finish, on the caller's thread, as the window's Cancel is.
    int calls = 0;
    o.Progress = [&](int, int) {
        if (++calls == 1) cancel = true;
        return true;
    };
    const BandResult stopped = ComputeBand(*prepared, st.Est.FinalSeries, o);
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_EQ(stopped.Lower.Rows(), 0);
    EXPECT_EQ(calls, 1);  // nothing is reported after the stop

    // Asked before it starts: no replicate gets past its first iteration, and no band is formed.
    calls = 0;
    const BandResult never = ComputeBand(*prepared, st.Est.FinalSeries, o);
    EXPECT_TRUE(never.Cancelled);
    EXPECT_EQ(calls, 0);

    // Unset, the same options form the band.
    cancel = false;
    o.Progress = nullptr;
    EXPECT_FALSE(ComputeBand(*prepared, st.Est.FinalSeries, o).Cancelled);
}

}  // namespace
}  // namespace serix
