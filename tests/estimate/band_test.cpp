// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "estimate/band.h"
#include "estimate/band_replicate.h"
#include "estimate/extract_dimension.h"
#include "platform/failure.h"
#include "support/band_study.h"

namespace serix {
namespace {

using testing::AnalyzeSurvey;
using testing::MakeSyntheticSurvey;
using testing::SyntheticDesign;
using testing::TempDir;

// 16 years, 18 items each read in 3 to 7 years of a 10-year stretch.
SyntheticDesign SmallSpec(unsigned seed) { return {16, 18, 3, 7, 10, 0.2, 1000, seed, seed}; }

// A finished run of a small synthetic survey; returns the prepared series it kept.
std::shared_ptr<const PreparedSeries> FinishedRun(RunState& st, unsigned seed, bool smoothing, int dimensions = 1) {
    TempDir dir;
    const testing::SyntheticSurvey survey = MakeSyntheticSurvey(SmallSpec(seed));
    return AnalyzeSurvey(st, survey, dir, smoothing, dimensions);
}

std::vector<std::uint32_t> Bits(const Mat1<float>& m) {
    std::vector<std::uint32_t> bits;
    for (int i = 1; i <= m.Rows(); ++i)
        for (int j = 1; j <= m.Cols(); ++j) {
            std::uint32_t b;
            std::memcpy(&b, &m(i, j), sizeof b);
            bits.push_back(b);
        }
    return bits;
}

BandOptions Options(int replicates, int threads, std::uint64_t seed = 11) {
    BandOptions o;
    o.Replicates = replicates;
    o.Threads = threads;
    o.Seed = seed;
    return o;
}

// The replicate is the run's own estimation: drawing every series once, with the same random
// draws for the smoothing, it repeats the run to the last bit, in both dimensions.
TEST(Band, AReplicateOfEverySeriesOnceRepeatsTheRunExactly) {
    for (bool smoothing : {false, true}) {
        RunState st;
        // Its smoothing draws from the generator's start.
        const std::shared_ptr<const PreparedSeries> prepared = FinishedRun(st, 3, smoothing, 2);
        ASSERT_TRUE(prepared);
        std::vector<int> all(static_cast<std::size_t>(prepared->Series.NumSeries));
        std::iota(all.begin(), all.end(), 1);
        std::mt19937 gen;
        const Mat1<float> again = RunReplicate(*prepared, all, gen);
        EXPECT_EQ(Bits(again), Bits(st.Est.FinalSeries)) << "smoothing " << smoothing;
    }
}

// A state-space run records the model of its smoothing over the readings, and a replicate that
// holds it keeps it: holding the run's own local level, a replicate of every series once repeats
// the run to the last bit; holding an AR(1) model instead gives another estimate.
TEST(Band, AStateSpaceReplicateKeepsTheRunsModelOfTheReadings) {
    bool found = false;
    for (unsigned seed = 3; seed < 12 && !found; ++seed) {
        TempDir dir;
        RunState st;
        const std::shared_ptr<const PreparedSeries> prepared =
            AnalyzeSurvey(st, MakeSyntheticSurvey(SmallSpec(seed)), dir, true, 1, true, true);
        ASSERT_TRUE(prepared);
        ASSERT_EQ(st.Est.Dimensions.size(), 1u);
        const PassSmoothing& model = st.Est.Dimensions[0].Readings;
        ASSERT_FALSE(model.Model.empty()) << seed;
        if (model.Model != "local level") continue;
        found = true;
        std::vector<int> all(static_cast<std::size_t>(prepared->Series.NumSeries));
        std::iota(all.begin(), all.end(), 1);
        const std::vector<PassSmoothing> own{model};
        std::mt19937 a;
        EXPECT_EQ(Bits(RunReplicate(*prepared, all, a, nullptr, {}, &own)), Bits(st.Est.FinalSeries)) << seed;
        const std::vector<PassSmoothing> other{{"AR(1)", 0.2f, 0.0}};
        std::mt19937 b;
        EXPECT_NE(Bits(RunReplicate(*prepared, all, b, nullptr, {}, &other)), Bits(st.Est.FinalSeries)) << seed;
    }
    EXPECT_TRUE(found) << "no run chose the local level";
}

// An exponential run has no state-space model to hold.
TEST(Band, AnExponentialRunRecordsNoModelOfTheReadings) {
    RunState st;
    ASSERT_TRUE(FinishedRun(st, 3, true));
    for (const DimensionRecord& d : st.Est.Dimensions) EXPECT_TRUE(d.Readings.Model.empty());
}

// Keeping the series for a band is all it changes: a plain run keeps none, and both runs
// estimate the same series to the last bit.
TEST(Band, PlainRunsKeepNoPreparedSeriesAndEstimateTheSame) {
    TempDir dir;
    RunState plain, kept;
    EXPECT_FALSE(testing::AnalyzeSurvey(plain, MakeSyntheticSurvey(SmallSpec(2)), dir, true, 2, false));
    EXPECT_TRUE(testing::AnalyzeSurvey(kept, MakeSyntheticSurvey(SmallSpec(2)), dir, true, 2, true));
    EXPECT_EQ(Bits(plain.Est.FinalSeries), Bits(kept.Est.FinalSeries));
}

TEST(Band, IdenticalForAnyNumberOfThreads) {
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared = FinishedRun(st, 5, true, 2);
    const BandResult one = ComputeBand(*prepared, st.Est.FinalSeries, Options(24, 1));
    ASSERT_EQ(one.Lower.Rows(), 2);
    ASSERT_EQ(one.Lower.Cols(), st.Settings.NumPeriods);
    for (int threads : {4, 3}) {
        const BandResult many = ComputeBand(*prepared, st.Est.FinalSeries, Options(24, threads));
        EXPECT_EQ(Bits(many.Lower), Bits(one.Lower)) << threads;
        EXPECT_EQ(Bits(many.Upper), Bits(one.Upper)) << threads;
        EXPECT_EQ(many.Failed, one.Failed);
    }
}

// The same with the state-space smoother, whose replicates fit their own models.
TEST(Band, IdenticalForAnyNumberOfThreadsWithTheStateSpaceSmoother) {
    TempDir dir;
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared =
        AnalyzeSurvey(st, MakeSyntheticSurvey(SmallSpec(5)), dir, true, 2, true, true);
    ASSERT_TRUE(st.Settings.StateSpaceSmoothing);
    // As a result's band has them: the replicates keep the run's model of the readings.
    const auto held = [&](int threads) {
        BandOptions o = Options(24, threads);
        for (const DimensionRecord& d : st.Est.Dimensions) o.HeldModels.push_back(d.Readings);
        return o;
    };
    const BandResult one = ComputeBand(*prepared, st.Est.FinalSeries, held(1));
    ASSERT_EQ(one.Lower.Rows(), 2);
    EXPECT_EQ(one.Failed, 0);
    for (int threads : {4, 3}) {
        const BandResult many = ComputeBand(*prepared, st.Est.FinalSeries, held(threads));
        EXPECT_EQ(Bits(many.Lower), Bits(one.Lower)) << threads;
        EXPECT_EQ(Bits(many.Upper), Bits(one.Upper)) << threads;
    }
}

TEST(Band, TheSeedChoosesTheDraws) {
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared = FinishedRun(st, 6, false);
    const BandResult a = ComputeBand(*prepared, st.Est.FinalSeries, Options(20, 2, 1));
    const BandResult again = ComputeBand(*prepared, st.Est.FinalSeries, Options(20, 2, 1));
    const BandResult other = ComputeBand(*prepared, st.Est.FinalSeries, Options(20, 2, 2));
    EXPECT_EQ(Bits(a.Lower), Bits(again.Lower));
    EXPECT_NE(Bits(a.Lower), Bits(other.Lower));
    EXPECT_EQ(a.Seed, 1u);
    EXPECT_EQ(other.Seed, 2u);
}

// Each kept replicate is on the full series' metric. Without smoothing the band is the replicates'
// 5th to 95th percentiles moved by the estimate minus their median, so the median replicate maps
// onto the estimate. With smoothing, half the replicates or so go without it: the median of those
// that smoothed maps onto the estimate, and the band reaches at least the percentiles so moved and
// at most as far again as the two groups' medians differ, in quadrature.
TEST(Band, ReplicatesAreOnTheFullSeriesMetricAndTheBandIsCentredOnTheEstimate) {
    for (const bool smoothing : {false, true}) {
        SCOPED_TRACE(smoothing ? "smoothed" : "unsmoothed");
        RunState st;
        const std::shared_ptr<const PreparedSeries> prepared = FinishedRun(st, 7, smoothing);
        BandOptions o = Options(41, 0);
        o.KeepReplicates = true;
        const BandResult band = ComputeBand(*prepared, st.Est.FinalSeries, o);
        EXPECT_EQ(band.Construction, BandConstruction::Centred);
        ASSERT_EQ(static_cast<int>(band.Aligned.size()), band.Replicates - band.Failed);
        ASSERT_EQ(band.Unsmoothed.size(), band.Aligned.size());
        ASSERT_GT(band.Aligned.size(), 30u);
        const long unsmoothedCount = std::count(band.Unsmoothed.begin(), band.Unsmoothed.end(), true);
        if (smoothing) {
            EXPECT_GT(unsmoothedCount, 10);  // a fair coin over 41 replicates
            EXPECT_LT(unsmoothedCount, 31);
        } else {
            EXPECT_EQ(unsmoothedCount, 0);
        }
        const int np = st.Settings.NumPeriods;
        double fullMean = 0;
        for (int t = 1; t <= np; ++t) fullMean += st.Est.FinalSeries(1, t);
        fullMean /= np;
        for (const Mat1<float>& r : band.Aligned) {
            double mean = 0;
            for (int t = 1; t <= np; ++t) mean += r(1, t);
            EXPECT_NEAR(mean / np, fullMean, 1e-3);
        }
        ASSERT_EQ(band.Aligned.size() % 2, 1u) << "an odd count has a median replicate";
        for (int t = 1; t <= np; ++t) {
            std::vector<double> at, own, unsmoothed;
            for (std::size_t k = 0; k < band.Aligned.size(); ++k) {
                at.push_back(band.Aligned[k](1, t));
                (band.Unsmoothed[k] ? unsmoothed : own).push_back(band.Aligned[k](1, t));
            }
            std::sort(at.begin(), at.end());
            std::sort(own.begin(), own.end());
            std::sort(unsmoothed.begin(), unsmoothed.end());
            const double est = st.Est.FinalSeries(1, t);
            EXPECT_LE(band.Lower(1, t), est) << t;
            EXPECT_GE(band.Upper(1, t), est) << t;
            EXPECT_LT(at.front(), at.back()) << "replicates that do not differ at period " << t;
            if (!smoothing) {
                const double shift = est - at[at.size() / 2];
                // The 5th and 95th percentiles of 41 replicates: order statistics 3 and 39 (0-based 2 and 38).
                EXPECT_FLOAT_EQ(band.Lower(1, t), static_cast<float>(at[2] + shift)) << t;
                EXPECT_FLOAT_EQ(band.Upper(1, t), static_cast<float>(at[38] + shift)) << t;
                continue;
            }
            const double median = SortedQuantile(own, 0.5);
            const double below = median - SortedQuantile(at, kBandLowerQuantile);
            const double above = SortedQuantile(at, kBandUpperQuantile) - median;
            const double offset = SortedQuantile(unsmoothed, 0.5) - median;
            EXPECT_GE(est - band.Lower(1, t), below - 1e-4) << t;
            EXPECT_GE(band.Upper(1, t) - est, above - 1e-4) << t;
            EXPECT_LE(est - band.Lower(1, t), std::hypot(below, offset) + 1e-4) << t;
            EXPECT_LE(band.Upper(1, t) - est, std::hypot(above, offset) + 1e-4) << t;
            const PeriodBounds b = CentredBounds(at, own, unsmoothed, est, 0.0);
            EXPECT_FLOAT_EQ(band.Lower(1, t), static_cast<float>(b.Lower)) << t;
            EXPECT_FLOAT_EQ(band.Upper(1, t), static_cast<float>(b.Upper)) << t;
        }
    }
}

// Where no item was read the centred band's squared distances from the estimate both grow by the
// carried variance (the bridge of the step of the replicates that ran unsmoothed), in the dimension
// and periods said and nowhere else; the parts' merge widens the same; the earlier construction and
// a band without the items read are not widened.
TEST(Band, PeriodsWithoutReadingsWidenTheCentredBand) {
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared = FinishedRun(st, 7, true, 2);
    const int np = st.Settings.NumPeriods;
    ASSERT_EQ(st.Est.FinalSeries.Rows(), 2);
    struct Case {
        BandConstruction construction;
        std::vector<std::vector<int>> items;  // [dimension - 1][period - 1]
        std::vector<std::pair<int, int>> widened;  // (dimension, period)
    };
    std::vector<int> read(static_cast<std::size_t>(np), 3), someUnread = read;
    someUnread[0] = someUnread[4] = someUnread[5] = someUnread[static_cast<std::size_t>(np - 1)] = 0;
    const std::vector<Case> cases = {
        {BandConstruction::Centred, {someUnread, read}, {{1, 1}, {1, 5}, {1, 6}, {1, np}}},
        {BandConstruction::Centred, {read, someUnread}, {{2, 1}, {2, 5}, {2, 6}, {2, np}}},
        {BandConstruction::Centred, {read, read}, {}},
        {BandConstruction::Centred, {{0, 0}}, {{1, 1}, {1, 2}}},  // shorter than the run: the rest as read
        {BandConstruction::Resampled, {someUnread, someUnread}, {}},
    };
    for (const Case& c : cases) {
        BandOptions plain = Options(31, 2);
        plain.Construction = c.construction;
        plain.KeepReplicates = true;
        BandOptions o = plain;
        o.ItemsRead = c.items;
        const BandResult base = ComputeBand(*prepared, st.Est.FinalSeries, plain);
        const BandResult band = ComputeBand(*prepared, st.Est.FinalSeries, o);
        for (int d = 1; d <= 2; ++d) {
            // The carried variance as the band should find it: the unsmoothed replicates' step.
            const std::size_t unsmoothed =
                static_cast<std::size_t>(std::count(band.Unsmoothed.begin(), band.Unsmoothed.end(), true));
            ASSERT_TRUE(c.construction == BandConstruction::Resampled ||
                        (unsmoothed >= 2 && band.Aligned.size() - unsmoothed >= 2));
            std::vector<const float*> rows;
            std::vector<std::vector<float>> kept;
            for (std::size_t k = 0; k < band.Aligned.size(); ++k)
                if (band.Unsmoothed[k]) {
                    kept.emplace_back();
                    for (int t = 1; t <= np; ++t) kept.back().push_back(band.Aligned[k](d, t));
                }
            for (const std::vector<float>& r : kept) rows.push_back(r.data());
            double mean = 0, spread = 0;
            for (int t = 1; t <= np; ++t) mean += st.Est.FinalSeries(d, t) / np;
            for (int t = 1; t <= np; ++t) spread += std::pow(st.Est.FinalSeries(d, t) - mean, 2) / np;
            const double step = HalfMeanSquaredStep(rows.data(), rows.size(), np);
            const std::vector<int> items = d <= static_cast<int>(c.items.size()) ? c.items[static_cast<std::size_t>(d - 1)]
                                                                                  : std::vector<int>();
            const std::vector<double> carried = CarriedVariance(items, np, step, spread);
            for (int t = 1; t <= np; ++t) {
                const bool widened = std::find(c.widened.begin(), c.widened.end(), std::make_pair(d, t)) != c.widened.end();
                const double est = st.Est.FinalSeries(d, t);
                const double grow =
                    widened ? kBandNormalQuantile * kBandNormalQuantile * carried[static_cast<std::size_t>(t - 1)] : 0.0;
                if (widened) {
                    EXPECT_GT(grow, 0.0) << d << " " << t;
                }
                EXPECT_NEAR(std::pow(band.Lower(d, t) - est, 2), std::pow(base.Lower(d, t) - est, 2) + grow, 1e-3)
                    << d << " " << t;
                EXPECT_NEAR(std::pow(band.Upper(d, t) - est, 2), std::pow(base.Upper(d, t) - est, 2) + grow, 1e-3)
                    << d << " " << t;
                if (!widened) {
                    EXPECT_EQ(band.Lower(d, t), base.Lower(d, t)) << d << " " << t;
                    EXPECT_EQ(band.Upper(d, t), base.Upper(d, t)) << d << " " << t;
                } else {
                    EXPECT_LT(band.Lower(d, t), base.Lower(d, t)) << d << " " << t;
                    EXPECT_GT(band.Upper(d, t), base.Upper(d, t)) << d << " " << t;
                }
            }
        }
        std::optional<std::vector<ReplicateSeries>> reps = RunReplicates(*prepared, st.Est.FinalSeries, o, 0, 31);
        ASSERT_TRUE(reps);
        const BandResult merged = MergeReplicates(*reps, st.Est.FinalSeries, o);
        EXPECT_EQ(Bits(merged.Lower), Bits(band.Lower));
        EXPECT_EQ(Bits(merged.Upper), Bits(band.Upper));
    }
}

// The earlier construction, kept for comparisons: the percentiles as they fall, among replicates
// that differ only in the items drawn.
TEST(Band, TheResampledBandIsThePercentilesAsTheyFall) {
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared = FinishedRun(st, 7, true);
    BandOptions o = Options(41, 0);
    o.KeepReplicates = true;
    o.Construction = BandConstruction::Resampled;
    const BandResult band = ComputeBand(*prepared, st.Est.FinalSeries, o);
    EXPECT_EQ(band.Construction, BandConstruction::Resampled);
    ASSERT_EQ(band.Aligned.size(), 41u);
    for (int t = 1; t <= st.Settings.NumPeriods; ++t) {
        std::vector<float> at;
        for (const Mat1<float>& r : band.Aligned) at.push_back(r(1, t));
        std::sort(at.begin(), at.end());
        EXPECT_EQ(band.Lower(1, t), at[2]) << t;
        EXPECT_EQ(band.Upper(1, t), at[38]) << t;
    }
}

TEST(Band, ProgressCountsUpAndACancelLeavesNoBand) {
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared = FinishedRun(st, 8, false);
    BandOptions o = Options(12, 2);
    std::vector<int> seen;
    o.Progress = [&](int done, int total) {
        EXPECT_EQ(total, 12);
        seen.push_back(done);
        return true;
    };
    const BandResult full = ComputeBand(*prepared, st.Est.FinalSeries, o);
    EXPECT_FALSE(full.Cancelled);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 12);

    o.Progress = [](int, int) { return false; };
    const BandResult cancelled = ComputeBand(*prepared, st.Est.FinalSeries, o);
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_EQ(cancelled.Lower.Rows(), 0);
}

// A series whose readings overflow every ratio makes each replicate that draws it fail; those are
// left out and counted, the others form the band, and so many failures make a note.
void Poison(PreparedSeries& p, int series) {
    const int ns = p.Series.NumSeries, np = p.Settings.NumPeriods;
    Mat1<float> m = MatrixOfCells(p.Cells, ns, np);
    for (int t = 1; t <= np; ++t) m(series, t) = 0.0f;
    m(series, 1) = 1e30f;
    m(series, 2) = 1e-30f;
    CellsOfMatrix(m, ns, np, p.Cells);
}

// A run of 9 periods whose prepared series `bad` is poisoned; the copy the band now reads.
std::shared_ptr<PreparedSeries> PoisonedRun(RunState& st, int bad) {
    auto poisoned = std::make_shared<PreparedSeries>(*FinishedRun(st, 9, false));
    Poison(*poisoned, bad);
    return poisoned;
}

// How many of the replicates 0..replicates-1 of a seed draw series `bad`.
int ReplicatesDrawing(std::uint64_t seed, int replicates, int numSeries, int bad) {
    int draws = 0;
    for (int k = 0; k < replicates; ++k) {
        std::mt19937 gen = ReplicateGenerator(seed, k);
        const std::vector<int> drawn = DrawSeries(gen, numSeries);
        draws += std::find(drawn.begin(), drawn.end(), bad) != drawn.end() ? 1 : 0;
    }
    return draws;
}

TEST(Band, FailedReplicatesAreLeftOutCountedAndNoted) {
    RunState st;
    const int bad = 2;
    const std::shared_ptr<PreparedSeries> poisoned = PoisonedRun(st, bad);

    const BandOptions o = Options(30, 3);
    const int drawsBad = ReplicatesDrawing(o.Seed, o.Replicates, poisoned->Series.NumSeries, bad);
    ASSERT_GT(drawsBad, 2);
    ASSERT_LT(drawsBad, 30);

    const BandResult band = ComputeBand(*poisoned, st.Est.FinalSeries, o);
    EXPECT_EQ(band.Failed, drawsBad);
    EXPECT_EQ(band.Lower.Cols(), st.Settings.NumPeriods);
    ASSERT_EQ(band.Notes.size(), 1u);
    EXPECT_EQ(band.Notes[0].Kind, NoteKind::BandFailures);
    EXPECT_NE(band.Notes[0].Text.find(std::to_string(drawsBad) + " of 30 band replicates failed"), std::string::npos)
        << band.Notes[0].Text;
}

TEST(Band, WhenEveryReplicateFailsThereIsNoBandAndTheNoteSaysSo) {
    RunState st;
    auto poisoned = std::make_shared<PreparedSeries>(*FinishedRun(st, 9, false));
    for (int s = 1; s <= poisoned->Series.NumSeries; ++s) Poison(*poisoned, s);
    const BandResult band = ComputeBand(*poisoned, st.Est.FinalSeries, Options(8, 2));
    EXPECT_EQ(band.Failed, 8);
    EXPECT_EQ(band.Lower.Rows(), 0);
    ASSERT_EQ(band.Notes.size(), 1u);
    EXPECT_NE(band.Notes[0].Text.find("All 8 band replicates failed"), std::string::npos) << band.Notes[0].Text;
}

// A band formed in parts, the parts merged in any order, is the band formed whole, failures and
// their note included; parts that miss or repeat a replicate are refused.
TEST(Band, PartsMergedInAnyOrderGiveTheWholeBand) {
    RunState st;
    const std::shared_ptr<PreparedSeries> poisoned = PoisonedRun(st, 2);
    const BandOptions o = Options(30, 2);
    const BandResult whole = ComputeBand(*poisoned, st.Est.FinalSeries, o);
    ASSERT_GT(whole.Failed, 0);
    auto part = [&](int first, int last) {
        std::optional<std::vector<ReplicateSeries>> r = RunReplicates(*poisoned, st.Est.FinalSeries, o, first, last);
        EXPECT_TRUE(r);
        return r ? *r : std::vector<ReplicateSeries>{};
    };
    const std::vector<std::vector<int>> splits = {{0, 30}, {0, 1, 13, 30}, {0, 7, 8, 9, 29, 30}};
    for (const std::vector<int>& cuts : splits) {
        std::vector<ReplicateSeries> all;
        for (std::size_t i = cuts.size() - 1; i > 0; --i) {  // the last part first
            std::vector<ReplicateSeries> p = part(cuts[i - 1], cuts[i]);
            EXPECT_EQ(static_cast<int>(p.size()), cuts[i] - cuts[i - 1]);
            all.insert(all.end(), p.begin(), p.end());
        }
        const BandResult merged = MergeReplicates(all, st.Est.FinalSeries, o);
        EXPECT_EQ(Bits(merged.Lower), Bits(whole.Lower)) << cuts.size();
        EXPECT_EQ(Bits(merged.Upper), Bits(whole.Upper)) << cuts.size();
        EXPECT_EQ(merged.Failed, whole.Failed);
        ASSERT_EQ(merged.Notes.size(), whole.Notes.size());
        EXPECT_EQ(merged.Notes[0].Text, whole.Notes[0].Text);
    }
    std::vector<ReplicateSeries> missing = part(0, 29);
    EXPECT_THROW(MergeReplicates(missing, st.Est.FinalSeries, o), Failure);
    std::vector<ReplicateSeries> repeated = part(0, 30);
    repeated.back() = repeated.front();
    EXPECT_THROW(MergeReplicates(repeated, st.Est.FinalSeries, o), Failure);
    std::vector<ReplicateSeries> shortRow = part(0, 30);
    for (ReplicateSeries& r : shortRow)
        if (!r.Values.empty()) r.Values.pop_back();
    EXPECT_THROW(MergeReplicates(shortRow, st.Est.FinalSeries, o), Failure);
}

// One failed replicate "was left out"; the one replicate of a band of 1 is not "all 1".
TEST(Band, ASingleFailureIsNotedInTheSingular) {
    RunState st;
    const int bad = 2;
    const std::shared_ptr<PreparedSeries> poisoned = PoisonedRun(st, bad);
    // A seed whose 3 replicates draw the poisoned series exactly once.
    std::uint64_t seed = 1;
    while (ReplicatesDrawing(seed, 3, poisoned->Series.NumSeries, bad) != 1) ++seed;
    const BandResult band = ComputeBand(*poisoned, st.Est.FinalSeries, Options(3, 2, seed));
    ASSERT_EQ(band.Failed, 1);
    ASSERT_EQ(band.Notes.size(), 1u);
    const std::string& text = band.Notes[0].Text;
    EXPECT_NE(text.find("1 of 3 band replicates failed and was left out ("), std::string::npos) << text;
    EXPECT_EQ(text.find("the first"), std::string::npos) << text;
    EXPECT_NE(text.find("the band rests on the other 2."), std::string::npos) << text;

    for (int s = 1; s <= poisoned->Series.NumSeries; ++s) Poison(*poisoned, s);
    const BandResult alone = ComputeBand(*poisoned, st.Est.FinalSeries, Options(1, 1));
    ASSERT_EQ(alone.Notes.size(), 1u);
    EXPECT_NE(alone.Notes[0].Text.find("The one band replicate failed ("), std::string::npos) << alone.Notes[0].Text;
    EXPECT_NE(alone.Notes[0].Text.find("); no band was formed."), std::string::npos) << alone.Notes[0].Text;
}

TEST(Band, FewFailuresMakeNoNote) {
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared = FinishedRun(st, 10, false);
    const BandResult band = ComputeBand(*prepared, st.Est.FinalSeries, Options(20, 2));
    EXPECT_EQ(band.Failed, 0);
    EXPECT_TRUE(band.Notes.empty());
}

}  // namespace
}  // namespace serix
