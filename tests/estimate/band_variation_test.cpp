// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "estimate/band_replicate.h"
#include "estimate/band_variation.h"
#include "support/band_study.h"

namespace serix {
namespace {

TEST(BandVariation, PollErrorInStandardizedUnits) {
    struct Case {
        const char* name;
        double raw, cases, sd;
        bool difference;
        double expected;
    };
    const std::vector<Case> cases = {
        {"a half of 1000", 50.0, 1000.0, 10.0, false, 10.0 * 100.0 * std::sqrt(0.25 / 1000.0) / 10.0},
        {"a fifth of 400, deviation 5", 20.0, 400.0, 5.0, false, 10.0 * 100.0 * std::sqrt(0.16 / 400.0) / 5.0},
        {"no cases count as 1000", 50.0, 0.0, 10.0, false, 10.0 * 100.0 * std::sqrt(0.25 / 1000.0) / 10.0},
        {"a share near 0 is held at 0.005", 0.1, 1000.0, 2.0, false, 10.0 * 100.0 * std::sqrt(0.005 * 0.995 / 1000.0) / 2.0},
        {"a share above 100 is held at 0.995", 130.0, 1000.0, 2.0, false,
         10.0 * 100.0 * std::sqrt(0.005 * 0.995 / 1000.0) / 2.0},
        {"a lead of 20 points", 20.0, 400.0, 5.0, true, 10.0 * 100.0 * std::sqrt((1.0 - 0.04) / 400.0) / 5.0},
        {"a lead of -30 points", -30.0, 900.0, 8.0, true, 10.0 * 100.0 * std::sqrt((1.0 - 0.09) / 900.0) / 8.0},
        {"a lead past 99 points is held there", 150.0, 900.0, 8.0, true,
         10.0 * 100.0 * std::sqrt((1.0 - 0.99 * 0.99) / 900.0) / 8.0},
        {"a series without spread", 50.0, 1000.0, 0.0, false, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(PollErrorSD(c.raw, c.cases, c.sd, c.difference), c.expected, 1e-12) << c.name;
}

// Undoes a standardization to mean 100 and deviation 10: raw = mean + (cell - 100) * deviation /
// 10. For the first cell, -12.2474 * 0.816497 = -10, and 50 - 10 = 40. The tolerance covers the
// rounded float inputs.
TEST(BandVariation, RawCellMeansComeBackFromTheStandardizedCells) {
    // Readings 40, 50, 60: mean 50, deviation 8.16497, cells 87.7526, 100, 112.2474.
    EXPECT_NEAR(RawCellMean(87.7526f, 50.0f, 8.16497f), 40.0, 1e-4);
    EXPECT_NEAR(RawCellMean(112.2474f, 50.0f, 8.16497f), 60.0, 1e-4);
    // Leads -10, 10, 30 are standardized like shares: mean 10, deviation 16.32993.
    EXPECT_NEAR(RawCellMean(87.7526f, 10.0f, 16.32993f), -10.0, 1e-4);
    // A series without spread keeps its readings.
    EXPECT_EQ(RawCellMean(42.0f, 42.0f, 0.0f), 42.0);
}

TEST(BandVariation, HalfOfTheExponentiallySmoothedRunsReplicatesGoWithoutSmoothing) {
    struct Case {
        const char* name;
        const char* flag;
        bool stateSpace;
        bool anyUnsmoothed;
    };
    // Only exponential smoothing leaves something to switch off at random; the state-space and
    // unsmoothed runs must never report a replicate as unsmoothed.
    for (const Case c : {Case{"exponential", "Y", false, true}, Case{"state-space", "N", true, false},
                         Case{"no smoothing", "N", false, false}}) {
        RunSettings s;
        s.SmoothingFlag = c.flag;
        s.StateSpaceSmoothing = c.stateSpace;
        int unsmoothed = 0;
        for (int k = 0; k < 400; ++k) {
            // Each replicate has its own generator made from the seed and its number, so the
            // counts below are the same on every run.
            std::mt19937 gen = ReplicateGenerator(3, k);
            const ReplicateVariation v = DrawVariation(gen, s);
            // Poll error is drawn in every replicate, whatever the smoothing.
            EXPECT_TRUE(v.PollError);
            unsmoothed += v.Unsmoothed ? 1 : 0;
        }
        if (c.anyUnsmoothed) {
            // 400 fair flips average 200 with a standard deviation of 10, so the limits lie four
            // deviations out.
            EXPECT_GT(unsmoothed, 160) << c.name;
            EXPECT_LT(unsmoothed, 240) << c.name;
        } else {
            EXPECT_EQ(unsmoothed, 0) << c.name;
        }
    }
}

TEST(BandVariation, TheKeptCasesFollowTheReadingsAndThePollErrorMovesTheReplicate) {
    testing::TempDir dir;
    RunState st;
    const testing::SyntheticSurvey survey = testing::MakeSyntheticSurvey({16, 18, 3, 7, 10, 0.2, 1000, 4, 4});
    const std::shared_ptr<const PreparedSeries> prepared = testing::AnalyzeSurvey(st, survey, dir, false);
    ASSERT_TRUE(prepared);
    const PreparedSeries& p = *prepared;
    // The cases run parallel to the packed cells, one count for each value.
    ASSERT_EQ(p.CellCases.Size(), p.Cells.Value.Size());
    // Every synthetic poll has 1000 cases; a cell of one poll has 1000, of several a multiple.
    for (int q = 1; q <= p.CellCases.Size(); ++q) {
        EXPECT_GE(p.CellCases(q), 1000.0f) << q;
        // Whole thousands of this size are exact in a float, so the remainder can be compared with
        // zero exactly.
        EXPECT_EQ(std::fmod(p.CellCases(q), 1000.0f), 0.0f) << q;
    }
    for (int s = 1; s <= p.Series.NumSeries; ++s) EXPECT_EQ(p.Difference(s), 0) << "shares, not differences";
    EXPECT_EQ(st.Series.CellCases.Size(), 0) << "the cases are let go once packed";

    // Series are numbered from 1; taking each once leaves no resampling to move the estimate.
    std::vector<int> all(static_cast<std::size_t>(p.Series.NumSeries));
    std::iota(all.begin(), all.end(), 1);
    // Both generators start in the same default state, so the two replicates differ only by the
    // poll error asked for.
    std::mt19937 a, b;
    const Mat1<float> plain = RunReplicate(p, all, a);
    ReplicateVariation polls;
    polls.PollError = true;
    const Mat1<float> moved = RunReplicate(p, all, b, nullptr, polls);
    // Polls of 1000 move the series, by less than its own spread.
    double diff = 0, mean = 0, ss = 0;
    for (int t = 1; t <= plain.Cols(); ++t) mean += plain(1, t) / plain.Cols();
    for (int t = 1; t <= plain.Cols(); ++t) {
        diff += std::fabs(double(plain(1, t)) - moved(1, t)) / plain.Cols();
        ss += (plain(1, t) - mean) * (plain(1, t) - mean) / plain.Cols();
    }
    EXPECT_GT(diff, 0.0);
    // The mean absolute shift is held below half the plain series' standard deviation over the
    // periods.
    EXPECT_LT(diff, 0.5 * std::sqrt(ss));
}

}  // namespace
}  // namespace serix
