// SPDX-License-Identifier: GPL-3.0-or-later
// The band of a finished result: the items the result read per period reach the band, whole or
// formed in parts.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "api/analysis.h"
#include "api/option_table.h"
#include "api/result_band.h"
#include "support/band_study.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

// Checks that the band of a finished result comes out the same however it is computed. Each test
// analyzes a synthetic survey into a RunState, takes its AnalysisResult with CollectResult, and
// compares ComputeResultBand with ComputeBand and with RunBandPart pieces joined by
// MergeResultBand. The pieces are run and joined out of order and compared exactly, so a replicate
// may depend on its seed and index but not on the piece it was computed in or on the thread count.
TEST(ResultBand, PeriodsTheResultReadNothingInAreWidenedWholeOrInParts) {
    testing::TempDir dir;
    RunState st;
    // 20 years, 8 items each read 2 to 4 times within an 8-year stretch: some years have no readings.
    const testing::SyntheticSurvey survey = testing::MakeSyntheticSurvey({20, 8, 2, 4, 8, 0.2, 1000, 7, 7});
    const std::shared_ptr<const PreparedSeries> prepared = testing::AnalyzeSurvey(st, survey, dir, true, 1);
    const AnalysisResult result = CollectResult(st);
    ASSERT_EQ(result.Series.size(), 1u);
    const std::vector<int>& items = result.Series[0].Items;
    // Without an unread period the widening branch below would never run and the test would pass
    // without checking it.
    ASSERT_NE(std::count(items.begin(), items.end(), 0), 0) << "the fixture has a period without readings";

    BandOptions o;
    o.Replicates = 31;
    o.Threads = 2;
    o.Seed = 3;
    // No ItemsRead is set in these options, so this band is the unwidened baseline.
    const BandResult plain = ComputeBand(*prepared, st.Est.FinalSeries, o);
    const BandResult band = ComputeResultBand(result, *prepared, o);
    for (int t = 1; t <= static_cast<int>(items.size()); ++t) {
        const double est = st.Est.FinalSeries(1, t);
        // Unread: both squared distances grow by the same carried variance; read: as without the items.
        const double grow = std::pow(band.Upper(1, t) - est, 2) - std::pow(plain.Upper(1, t) - est, 2);
        // The two limits may lie at different distances from the estimate, so squared distances
        // are compared, not widths. With an estimate of 50, plain limits of 47 and 54 and a
        // carried variance of 9, the squares go from 9 and 16 to 18 and 25: each grows by 9.
        EXPECT_NEAR(std::pow(band.Lower(1, t) - est, 2) - std::pow(plain.Lower(1, t) - est, 2), grow, 1e-3) << t;
        // Periods count from 1 in the series and the band, but Items is a vector counting from 0.
        if (items[static_cast<std::size_t>(t - 1)] == 0) {
            EXPECT_GT(grow, 1e-3) << t;
        } else {
            EXPECT_EQ(band.Upper(1, t), plain.Upper(1, t)) << t;
            EXPECT_EQ(band.Lower(1, t), plain.Lower(1, t)) << t;
        }
    }

    // Replicates and seed must repeat those set in o above, or the exact comparison fails; the
    // thread count differs on purpose.
    const AnalysisOptions options =
        OptionsFromTexts({{"band", {"31"}}, {"threads", {"1"}}, {"seed", {"3"}}}, FrontEnd::Binding);
    const BandRequest request;
    std::vector<ReplicateSeries> parts;
    // The ranges leave out their last index: 20 to 31 gives 11 replicates and 0 to 20 gives 20,
    // together the 31 asked for.
    for (auto [first, last] : {std::pair{20, 31}, std::pair{0, 20}}) {
        std::optional<std::vector<ReplicateSeries>> p = RunBandPart(result, *prepared, options, request, first, last);
        ASSERT_TRUE(p);
        parts.insert(parts.end(), p->begin(), p->end());
    }
    const BandResult merged = MergeResultBand(result, parts, options, request);
    for (int t = 1; t <= static_cast<int>(items.size()); ++t) {
        EXPECT_EQ(merged.Lower(1, t), band.Lower(1, t)) << t;
        EXPECT_EQ(merged.Upper(1, t), band.Upper(1, t)) << t;
    }
}

// A state-space result's band: its replicates keep the result's model of the readings, in the
// whole band and in a band formed in parts alike.
TEST(ResultBand, AStateSpaceResultsReplicatesKeepItsModelWholeOrInParts) {
    testing::TempDir dir;
    RunState st;
    const testing::SyntheticSurvey survey = testing::MakeSyntheticSurvey({16, 18, 3, 7, 10, 0.2, 1000, 5, 5});
    const std::shared_ptr<const PreparedSeries> prepared = testing::AnalyzeSurvey(st, survey, dir, true, 1, true, true);
    const AnalysisResult result = CollectResult(st);
    ASSERT_EQ(result.DimensionInfo.size(), 1u);
    // An empty model would leave nothing to hold, and the comparisons below would prove little.
    ASSERT_FALSE(result.DimensionInfo[0].Readings.Model.empty());

    const AnalysisOptions options = OptionsFromTexts(
        {{"band", {"24"}}, {"threads", {"2"}}, {"seed", {"3"}}, {"smoother", {"state-space"}}}, FrontEnd::Binding);
    BandOptions o = BandOptionsOf(options);
    const BandResult band = ComputeResultBand(result, *prepared, o);
    // Set only after ComputeResultBand has run, so that call had to take the items and the model
    // from the result itself. Handing both to ComputeBand explicitly must then give the same
    // limits.
    o.ItemsRead = {result.Series[0].Items};
    o.HeldModels = {result.DimensionInfo[0].Readings};
    const BandResult held = ComputeBand(*prepared, st.Est.FinalSeries, o);
    const BandRequest request;
    std::vector<ReplicateSeries> parts;
    for (auto [first, last] : {std::pair{10, 24}, std::pair{0, 10}}) {
        std::optional<std::vector<ReplicateSeries>> p = RunBandPart(result, *prepared, options, request, first, last);
        ASSERT_TRUE(p);
        parts.insert(parts.end(), p->begin(), p->end());
    }
    const BandResult merged = MergeResultBand(result, parts, options, request);
    // The loop counts by the first band's columns and reads the second with the same index, so the
    // sizes must agree first.
    ASSERT_EQ(band.Lower.Cols(), held.Lower.Cols());
    for (int t = 1; t <= band.Lower.Cols(); ++t) {
        EXPECT_EQ(band.Lower(1, t), held.Lower(1, t)) << t;
        EXPECT_EQ(band.Upper(1, t), held.Upper(1, t)) << t;
        EXPECT_EQ(merged.Lower(1, t), band.Lower(1, t)) << t;
        EXPECT_EQ(merged.Upper(1, t), band.Upper(1, t)) << t;
    }
}

}  // namespace
}  // namespace serix
