// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "estimate/extract_dimension.h"
#include "platform/failure.h"
#include "platform/random.h"
#include "support/scripted_dialogs.h"

namespace serix {
namespace {

using Rows = std::vector<std::vector<float>>;

// Keeps what the chart would see at the end of each pass.
struct PassRecord {
    int column = 0;
    std::vector<float> latent;  // 1-based copy of the pass's column
    std::vector<int> dyads;     // 1-based copy of DyadsPerPeriod
};

class RecordingDialogs : public testing::ScriptedDialogs {
public:
    std::vector<PassRecord> passes;
    void PlotLatentPass(RunState& st) override {
        ScriptedDialogs::PlotLatentPass(st);
        PassRecord rec;
        rec.column = st.Est.LatentColumn;
        rec.latent.push_back(0.0f);
        rec.dyads.push_back(0);
        for (int t = 1; t <= st.Settings.NumPeriods; ++t) {
            rec.latent.push_back(st.Est.Latent(rec.column, t));
            rec.dyads.push_back(st.Est.DyadsPerPeriod(t));
        }
        passes.push_back(rec);
    }
};

// Defined below; used by the overflow test too.
template <class Step>
std::string FailureText(Step&& step);

// A state holding the matrix given by rows (series) of periods, weights and signs 1, smoothing
// off, metric 0 and 1, as series preparation leaves it.
void SetMatrix(RunState& st, const Rows& rows) {
    const int ns = static_cast<int>(rows.size());
    const int np = ns > 0 ? static_cast<int>(rows[0].size()) : 0;
    st.Settings.NumPeriods = np;
    st.Settings.SmoothingFlag = "N";
    st.Series.NumSeries = ns;
    Mat1<float> m(ns, np);
    for (int i = 1; i <= ns; ++i)
        for (int t = 1; t <= np; ++t) m(i, t) = rows[i - 1][t - 1];
    CellsOfMatrix(m, ns, np, st.Series.SeriesMatrix);
    st.Est.ItemWeight.Redim(ns);
    st.Est.ItemSign.Redim(ns);
    for (int i = 1; i <= ns; ++i) {
        st.Est.ItemWeight(i) = 1.0f;
        st.Est.ItemSign(i) = 1;
    }
    st.Est.Latent.Redim(3, np);
    st.Est.DyadsPerPeriod.Redim(np);
    st.Est.MetricMean = 0.0f;
    st.Est.MetricSD = 1.0f;
}

template <class T>
std::vector<std::int64_t> Counts(const Vec1<T>& v) {
    std::vector<std::int64_t> x{0};
    for (int t = 1; t <= v.Size(); ++t) x.push_back(v(t));
    return x;
}

// Column 3 has mean MetricMean and population SD MetricSD up to the float error of the one-pass
// sums: those lose about n * 2^-24 of the sum (of squares), which the rescaling magnifies by
// mean / sd (mean^2 / var for the variance) of the averaged estimates.
void ExpectMetric(const RunState& st, const std::string& what) {
    const int np = st.Settings.NumPeriods;
    double rawMean = 0, rawSquares = 0;
    for (int t = 1; t <= np; ++t) {
        const double x = (st.Est.Latent(2, t) + st.Est.Latent(1, t)) / 2.0f;
        rawMean += x;
        rawSquares += x * x;
    }
    rawMean /= np;
    const double rawVar = rawSquares / np - rawMean * rawMean;
    const double eps = 2.0 * np * 0x1p-24;
    double mean = 0, var = 0;
    for (int t = 1; t <= np; ++t) mean += st.Est.Latent(3, t);
    mean /= np;
    for (int t = 1; t <= np; ++t) var += (st.Est.Latent(3, t) - mean) * (st.Est.Latent(3, t) - mean);
    const double sd = std::sqrt(var / np);
    const float mm = st.Est.MetricMean, msd = st.Est.MetricSD;
    EXPECT_NEAR(mean, mm, msd * eps * (1 + std::fabs(rawMean) / std::sqrt(rawVar)) + 1e-6 * std::fabs(mm)) << what;
    EXPECT_NEAR(sd, msd, msd * eps * (1 + rawSquares / np / rawVar)) << what;
}

TEST(ExtractDimension, CaptionPassesAndColumns) {
    for (int dim : {1, 2}) {
        RunState st;
        RecordingDialogs ui;
        st.UI = &ui;
        SetMatrix(st, {{100, 110, 0}, {0, 90, 95}});
        st.Settings.CurrentDimension = dim;
        ExtractDimension(st);
        ASSERT_FALSE(ui.captions.empty());
        EXPECT_EQ(ui.captions.front(), "Estimate Dimension " + std::to_string(dim));
        ASSERT_EQ(ui.passes.size(), 2u);
        EXPECT_EQ(ui.passes[0].column, 1);
        EXPECT_EQ(ui.passes[1].column, 2);
        EXPECT_EQ(st.Est.LatentColumn, 3);
        EXPECT_EQ(st.Est.AlphaF, 1.0f);
        EXPECT_EQ(st.Est.AlphaB, 1.0f);
    }
}

// Series A read in periods 1 and 2, series B in 3 and 4: no item links the two halves, so
// period 3 carries period 2 forwards and period 2 carries period 3 backwards.
TEST(ExtractDimension, CarriedOverPeriodsWorkedExample) {
    RunState st;
    RecordingDialogs ui;
    st.UI = &ui;
    SetMatrix(st, {{100, 110, 0, 0}, {0, 0, 100, 120}});
    ExtractDimension(st);
    ASSERT_EQ(ui.passes.size(), 2u);

    // Forward: 100, 100 * 1.1, carried, then * 1.2.
    const float f2 = (110.0f / 100.0f) * 100.0f;
    const float f4 = (120.0f / 100.0f) * f2;
    const PassRecord& fw = ui.passes[0];
    EXPECT_EQ(fw.latent[1], 100.0f);
    EXPECT_EQ(fw.latent[2], f2);
    EXPECT_EQ(fw.latent[3], f2);
    EXPECT_EQ(fw.latent[4], f4);
    EXPECT_FLOAT_EQ(f4, 132.0f);
    EXPECT_EQ(fw.dyads[2], 1);
    EXPECT_EQ(fw.dyads[3], 0);
    EXPECT_EQ(fw.dyads[4], 1);

    // Backward from the forward value of period 4.
    const float b3 = (100.0f / 120.0f) * f4;
    const float b1 = (100.0f / 110.0f) * b3;
    const PassRecord& bw = ui.passes[1];
    EXPECT_EQ(bw.latent[4], f4);
    EXPECT_EQ(bw.latent[3], b3);
    EXPECT_EQ(bw.latent[2], b3);
    EXPECT_EQ(bw.latent[1], b1);
    EXPECT_EQ(bw.dyads[3], 1);
    EXPECT_EQ(bw.dyads[2], 0);
    EXPECT_EQ(bw.dyads[1], 1);

    // Periods 1..3 keep the backward counts, the last period the forward one.
    EXPECT_EQ(Counts(st.Est.DyadsPerPeriod), (std::vector<std::int64_t>{0, 1, 0, 1, 1}));
    // Column 3 is the mean of about 100, 110, 110, 132 in standard units.
    const float expected3[] = {0.0f, -13.0f, -3.0f, -3.0f, 19.0f};
    for (int t = 1; t <= 4; ++t) EXPECT_NEAR(st.Est.Latent(3, t), expected3[t] / std::sqrt(137.0f), 1e-5f) << t;
}

TEST(ExtractDimension, NoSharedPeriodsGivesHundredAndMetricMean) {
    RunState st;
    SetMatrix(st, {{104, 0, 0, 0, 0}, {0, 0, 97, 0, 0}, {0, 0, 0, 0, 120}});
    st.Est.MetricMean = 50.0f;
    st.Est.MetricSD = 10.0f;
    ExtractDimension(st);
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(st.Est.Latent(1, t), 100.0f) << t;
        EXPECT_EQ(st.Est.Latent(2, t), 100.0f) << t;
        EXPECT_EQ(st.Est.Latent(3, t), 50.0f) << t;
        EXPECT_EQ(st.Est.DyadsPerPeriod(t), 0) << t;
    }
}

TEST(ExtractDimension, SinglePeriod) {
    RunState st;
    SetMatrix(st, {{100}, {90}});
    st.Est.MetricMean = 7.0f;
    ExtractDimension(st);
    EXPECT_EQ(st.Est.Latent(1, 1), 100.0f);
    EXPECT_EQ(st.Est.Latent(2, 1), 100.0f);
    EXPECT_EQ(st.Est.Latent(3, 1), 7.0f);
}

TEST(ExtractDimension, NoPeriodsEstimatesNothing) {
    RunState st;
    RecordingDialogs ui;
    st.UI = &ui;
    SetMatrix(st, {{}, {}});
    ExtractDimension(st);
    EXPECT_EQ(ui.captions.size(), 1u);
    EXPECT_TRUE(ui.passes.empty());
    EXPECT_EQ(st.Est.LatentColumn, 3);
}

TEST(ExtractDimension, NegativeSignUsesInverseRatio) {
    struct Case {
        int sign;
        float forward2;   // rise 50 -> 100 between periods 1 and 2
        float backward1;  // from the forward value back to period 1
    };
    const Case cases[] = {{-1, 50.0f, 100.0f}, {0, 200.0f, 100.0f}, {1, 200.0f, 100.0f}};
    for (const Case& c : cases) {
        RunState st;
        RecordingDialogs ui;
        st.UI = &ui;
        SetMatrix(st, {{50, 100}});
        st.Est.ItemSign(1) = c.sign;
        ExtractDimension(st);
        EXPECT_EQ(ui.passes[0].latent[2], c.forward2) << "sign " << c.sign;
        EXPECT_EQ(ui.passes[1].latent[1], c.backward1) << "sign " << c.sign;
    }
}

TEST(ExtractDimension, ZeroWeightTakesNoPart) {
    // A (weight 0) links 1 and 3 with ratio 2; C links 1 and 2; B links 2 and 3 with ratio 1.1;
    // D (weight 0) reads 2 and 3 with ratio 5.
    RunState st;
    RecordingDialogs ui;
    st.UI = &ui;
    SetMatrix(st, {{50, 0, 100}, {0, 100, 110}, {100, 100, 0}, {0, 20, 100}});
    st.Est.ItemWeight(1) = 0.0f;
    st.Est.ItemWeight(4) = 0.0f;
    ExtractDimension(st);
    const PassRecord& fw = ui.passes[0];
    EXPECT_EQ(fw.latent[2], 100.0f);
    EXPECT_EQ(fw.latent[3], (110.0f / 100.0f) * 100.0f);
    EXPECT_EQ(fw.dyads[3], 1);  // period 1 shares only the weight-0 item with period 3
    EXPECT_EQ(st.Est.DyadsPerPeriod(3), 1);
}

TEST(ExtractDimension, ParticipationIsTheRoundedProduct) {
    // 0.001 * 0.002 * 1e-40 rounds to 0 in float: the item takes no part although no factor is 0.
    for (auto extract : {ExtractDimension, ExtractDimensionLiteral}) {
        RunState st;
        RecordingDialogs ui;
        st.UI = &ui;
        SetMatrix(st, {{0.001f, 0.002f}});
        st.Est.ItemWeight(1) = 1e-40f;
        extract(st);
        EXPECT_EQ(ui.passes[0].latent[2], 100.0f);
        EXPECT_EQ(ui.passes[0].dyads[2], 0);
        // With a weight of 1e-30 the product is not 0 and the ratio 2 counts.
        st.Est.ItemWeight(1) = 1e-30f;
        ui.passes.clear();
        extract(st);
        EXPECT_EQ(ui.passes[0].latent[2], 200.0f);
    }
}

TEST(ExtractDimension, WeightedMeanRatioOfTwoItems) {
    // Period 2 is 120 through series 3; series 1 and 2 (weights 1 and 3) go from period 2 to 3
    // with ratios 1.1 and 0.9, so period 3 is 120 * (1 * 1.1 + 3 * 0.9) / 4 = 120 * 0.95.
    RunState st;
    RecordingDialogs ui;
    st.UI = &ui;
    SetMatrix(st, {{0, 100, 110}, {0, 100, 90}, {100, 120, 0}});
    st.Est.ItemWeight(2) = 3.0f;
    ExtractDimension(st);
    const float s = ui.passes[0].latent[2];
    ASSERT_EQ(s, (120.0f / 100.0f) * 100.0f);
    const float r1 = 110.0f / 100.0f;
    const float r2 = 90.0f / 100.0f;
    float total = 0.0f;
    total = total + (r1 * 1.0f) * s;
    total = total + (r2 * 3.0f) * s;
    const float expected = total / (1.0f + 3.0f);
    EXPECT_EQ(ui.passes[0].latent[3], expected);
    EXPECT_NEAR(ui.passes[0].latent[3], 120.0f * 0.95f, 1e-4f);
}

TEST(ExtractDimension, PairWithCancellingWeightsDoesNotCount) {
    RunState st;
    RecordingDialogs ui;
    st.UI = &ui;
    SetMatrix(st, {{100, 120}, {100, 80}, {0, 0}});
    st.Est.ItemWeight(2) = -1.0f;
    ExtractDimension(st);
    EXPECT_EQ(ui.passes[0].latent[2], 100.0f);
    EXPECT_EQ(ui.passes[0].dyads[2], 0);
    EXPECT_EQ(ui.passes[1].dyads[1], 0);
    EXPECT_EQ(ui.passes[1].latent[1], 100.0f);
}

// A ratio beyond the float range (1e10 after 1e-30) makes the pass's estimate infinite: the run
// ends naming the pass, the period and the value, before the chart or the rescaling sees it.
TEST(ExtractDimension, AnEstimateBeyondTheFloatRangeEndsTheRun) {
    RunState st;
    RecordingDialogs ui;
    st.UI = &ui;
    SetMatrix(st, {{1e-30f, 1e10f, 5.0f}});
    st.Settings.PeriodLabel.Redim(3);
    for (int t = 1; t <= 3; ++t) st.Settings.PeriodLabel(t) = static_cast<float>(1989 + t);
    st.Est.Iteration = 4;
    EXPECT_EQ(FailureText([&] { ExtractDimension(st); }),
              "Overflow: the forward estimate of period 2 (1991) is inf, no longer a finite number, in the recursion "
              "of the forward pass of iteration 4 of dimension 1.");
    EXPECT_TRUE(ui.passes.empty());

    // Finite passes whose squares overflow the rescaling's sum of squares.
    RunState wide;
    SetMatrix(wide, {{1.0f, 3e19f, 1.0f}});
    EXPECT_NE(FailureText([&] { ExtractDimension(wide); }).find("the sum of squares of the mean estimate is inf"),
              std::string::npos);
}

TEST(ExtractDimension, DimensionsLatentWhenMissing) {
    RunState st;
    SetMatrix(st, {{100, 110, 105}, {90, 0, 95}});
    st.Est.Latent = Mat1<float>();
    st.Est.DyadsPerPeriod = Vec1<int>();
    ExtractDimension(st);
    EXPECT_EQ(st.Est.Latent.Rows(), 3);
    EXPECT_EQ(st.Est.Latent.Cols(), 3);
    EXPECT_EQ(st.Est.Latent(1, 1), 100.0f);
    ExpectMetric(st, "3 periods");
}

// A random survey-like matrix: each series read in a window of periods, some cells negative,
// weights including 0 (now and then weights that cancel, or one so small that the participation
// product underflows), signs -1, 0 and 1. Rows beyond NumSeries hold readings to be ignored.
void RandomState(RunState& st, std::uint32_t seed, bool awkward, int maxPeriods = 45, float maxDensity = 0.65f) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> value(100.0f, 12.0f);
    const int ns = 1 + static_cast<int>(gen() % 14);
    const int np = 1 + static_cast<int>(gen() % static_cast<std::uint32_t>(maxPeriods));
    const float density = 0.01f + (maxDensity - 0.01f) * unit(gen);
    st.Settings.NumPeriods = np;
    st.Settings.SmoothingFlag = gen() % 2 ? "Y" : "N";
    st.Series.NumSeries = ns;
    // Two more series than the run takes, as a matrix that held dropped ones would.
    Mat1<float> m(ns + 2, np);
    for (int i = 1; i <= ns + 2; ++i) {
        const int from = 1 + static_cast<int>(gen() % np);
        const int to = from + static_cast<int>(gen() % (np - from + 1));
        for (int t = from; t <= to; ++t) {
            if (unit(gen) >= density) continue;
            float v = value(gen);
            if (awkward && gen() % 20 == 0) v = -v / 10.0f;
            if (awkward && gen() % 10 == 0) v = 100.0f;
            if (awkward && gen() % 25 == 0) v = 0.001f;  // with a tiny weight the product underflows to 0
            // Readings far from 1 (past 2^40 either way): pairs of them may overflow or underflow,
            // so their series take the checked path of the recursion.
            if (awkward && gen() % 150 == 0) v = gen() % 2 ? 1e-30f : 3e30f;
            m(i, t) = v;
        }
    }
    CellsOfMatrix(m, ns + 2, np, st.Series.SeriesMatrix);
    st.Est.ItemWeight.Redim(ns);
    st.Est.ItemSign.Redim(ns);
    const float cancelling[] = {1.0f, -1.0f, 0.5f, -0.5f};
    for (int i = 1; i <= ns; ++i) {
        const std::uint32_t kind = gen() % 10;
        st.Est.ItemWeight(i) = kind < 2                    ? 0.0f
                               : (awkward && kind == 2) ? cancelling[gen() % 4]
                               : (awkward && kind == 3) ? 1e-40f
                                                        : unit(gen);
        st.Est.ItemSign(i) = awkward ? static_cast<int>(gen() % 3) - 1 : (gen() % 5 == 0 ? -1 : 1);
    }
    st.Est.Latent.Redim(3, np);
    st.Est.DyadsPerPeriod.Redim(np);
    st.Est.MetricMean = -50.0f + 200.0f * unit(gen);
    st.Est.MetricSD = 0.5f + 20.0f * unit(gen);
}

std::vector<std::uint32_t> Bits(const Mat1<float>& m, int np) {
    std::vector<std::uint32_t> b;
    for (int c = 1; c <= 3; ++c)
        for (int t = 1; t <= np; ++t) b.push_back(std::bit_cast<std::uint32_t>(m(c, t)));
    return b;
}

// Two successive calls (the second with other weights and signs, as the next iteration would
// have) must give the same bits from the sparse and the plain loops.
// The text of the failure a step raises; empty when it raises none.
template <class Step>
std::string FailureText(Step&& step) {
    try {
        step();
    } catch (const Failure& f) {
        return f.Text();
    }
    return "";
}

TEST(ExtractDimension, SparseMatchesLiteralBitForBit) {
    int overflows = 0;
    // Short matrices of every density (most periods of a range met: the range is walked), then
    // long sparse ones (few periods met in a long range: the periods met are marked), then long
    // ones of every density, where both ways meet in one pass.
    for (std::uint32_t seed = 1; seed <= 445; ++seed) {
        const int maxPeriods = seed > 430 ? 1500 : seed > 400 ? 400 : 45;
        const float maxDensity = seed > 430 ? 0.4f : seed > 400 ? 0.08f : 0.65f;
        RunState sparse, literal;
        RandomState(sparse, seed, true, maxPeriods, maxDensity);
        RandomState(literal, seed, true, maxPeriods, maxDensity);
        const int np = sparse.Settings.NumPeriods;
        // Every other state asks for the readings ahead, as a run too large for the cache does.
        BuildReadingIndex(sparse);
        sparse.Est.Index.FetchAhead = seed % 2 == 1;
        for (int call = 1; call <= 2; ++call) {
            const std::mt19937 draws = ProcessGenerator();
            const std::string where = "seed " + std::to_string(seed) + " call " + std::to_string(call);
            // Random weights and signs can make an estimate run out of the float range: then both
            // forms must end with the same message, having formed the same bits up to there.
            const std::string sparseFailure = FailureText([&] { ExtractDimension(sparse); });
            ProcessGenerator() = draws;
            const std::string literalFailure = FailureText([&] { ExtractDimensionLiteral(literal); });
            ASSERT_EQ(sparseFailure, literalFailure) << where;
            ASSERT_EQ(Bits(sparse.Est.Latent, np), Bits(literal.Est.Latent, np)) << where;
            if (!sparseFailure.empty()) {
                ++overflows;
                break;
            }
            ASSERT_EQ(Counts(sparse.Est.DyadsPerPeriod), Counts(literal.Est.DyadsPerPeriod)) << where;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(sparse.Est.AlphaF), std::bit_cast<std::uint32_t>(literal.Est.AlphaF)) << where;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(sparse.Est.AlphaB), std::bit_cast<std::uint32_t>(literal.Est.AlphaB)) << where;
            ASSERT_EQ(Counts(sparse.Est.PeriodSeriesCount), Counts(literal.Est.PeriodSeriesCount)) << where;
            ASSERT_EQ(Counts(sparse.Est.PeriodDyadCount), Counts(literal.Est.PeriodDyadCount)) << where;
            for (int i = 1; i <= sparse.Series.NumSeries; ++i) {
                const float w = sparse.Est.Latent(3, 1 + (i % np)) / 100.0f;
                const int sign = (i + call) % 3 - 1;
                sparse.Est.ItemWeight(i) = literal.Est.ItemWeight(i) = w * w;
                sparse.Est.ItemSign(i) = literal.Est.ItemSign(i) = sign;
            }
        }
    }
    EXPECT_LT(overflows, 445 / 8) << "most random states must be estimated, not end in an overflow";
}

TEST(ExtractDimension, MetricAndStartInvariantsOnRandomInputs) {
    int checked = 0;
    for (std::uint32_t seed = 1000; seed < 1200; ++seed) {
        RunState st;
        RecordingDialogs ui;
        st.UI = &ui;
        RandomState(st, seed, false);
        ExtractDimension(st);
        const std::string where = "seed " + std::to_string(seed) + " smoothing " + st.Settings.SmoothingFlag;
        ASSERT_EQ(ui.passes.size(), 2u);
        EXPECT_EQ(ui.passes[0].latent[1], 100.0f) << where;
        EXPECT_EQ(st.Est.Latent(1, 1), 100.0f) << where;
        const int np = st.Settings.NumPeriods;
        if (st.Settings.SmoothingFlag != "Y") {
            EXPECT_EQ(ui.passes[1].latent[np], ui.passes[0].latent[np]) << where;
        }
        EXPECT_GE(st.Est.AlphaF, 0.5f);
        EXPECT_LE(st.Est.AlphaF, 1.0f);
        bool flat = true;
        for (int t = 2; t <= np; ++t) flat = flat && st.Est.Latent(3, t) == st.Est.Latent(3, 1);
        if (flat) {
            EXPECT_EQ(st.Est.Latent(3, 1), st.Est.MetricMean) << where;
            continue;
        }
        ExpectMetric(st, where);
        ++checked;
    }
    EXPECT_GT(checked, 120);
}

TEST(ExtractDimension, IndexFollowsTheMatrixAfterInvalidation) {
    RunState sparse, literal;
    RandomState(sparse, 77, true);
    RandomState(literal, 77, true);
    ExtractDimension(sparse);
    EXPECT_TRUE(sparse.Est.Index.Built);
    // Change the pattern of readings, as the residuals of a second dimension can.
    for (RunState* st : {&sparse, &literal}) {
        const int ns = st->Series.NumSeries, np = st->Settings.NumPeriods;
        Mat1<float> m = MatrixOfCells(st->Series.SeriesMatrix, ns, np);
        for (int i = 1; i <= ns; ++i)
            for (int t = 1; t <= np; ++t) m(i, t) = m(i, t) != 0.0f ? (t % 3 == 0 ? 0.0f : m(i, t) + 1.0f) : (t % 4 == 0 ? 95.0f : 0.0f);
        CellsOfMatrix(m, ns, np, st->Series.SeriesMatrix);
    }
    InvalidateReadingIndex(sparse);
    EXPECT_FALSE(sparse.Est.Index.Built);
    const std::mt19937 draws = ProcessGenerator();
    ExtractDimension(sparse);
    ProcessGenerator() = draws;
    ExtractDimensionLiteral(literal);
    const int np = sparse.Settings.NumPeriods;
    EXPECT_EQ(Bits(sparse.Est.Latent, np), Bits(literal.Est.Latent, np));

    // A smaller matrix than the index was built for is noticed without an invalidation.
    sparse.Series.NumSeries = literal.Series.NumSeries = 1;
    const std::mt19937 again = ProcessGenerator();
    ExtractDimension(sparse);
    ProcessGenerator() = again;
    ExtractDimensionLiteral(literal);
    EXPECT_EQ(Bits(sparse.Est.Latent, np), Bits(literal.Est.Latent, np));
}

TEST(PeriodCounts, CountPositiveReadingsOnly) {
    // Series 1 has a negative reading in period 2; series 2 is read in periods 1 and 3.
    for (auto compute : {ComputePeriodCounts, ComputePeriodCountsLiteral}) {
        RunState st;
        SetMatrix(st, {{100, -5, 110, 0}, {90, 0, 95, 0}, {0, 0, 0, 101}});
        compute(st);
        EXPECT_EQ(Counts(st.Est.PeriodSeriesCount), (std::vector<std::int64_t>{0, 2, 0, 2, 1}));
        EXPECT_EQ(Counts(st.Est.PeriodDyadCount), (std::vector<std::int64_t>{0, 2, 0, 2, 0}));
    }
}

TEST(PeriodCounts, SparseMatchesLiteralOnRandomMatrices) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        RunState a, b;
        RandomState(a, seed, true);
        RandomState(b, seed, true);
        ComputePeriodCounts(a);
        ComputePeriodCountsLiteral(b);
        ASSERT_EQ(Counts(a.Est.PeriodSeriesCount), Counts(b.Est.PeriodSeriesCount)) << seed;
        ASSERT_EQ(Counts(a.Est.PeriodDyadCount), Counts(b.Est.PeriodDyadCount)) << seed;
    }
}

TEST(PeriodCounts, KeptFromTheFirstCall) {
    RunState st;
    SetMatrix(st, {{100, 110, 0}, {0, 90, 95}});
    ExtractDimension(st);
    ASSERT_TRUE(st.Est.PeriodCountsDone);
    const std::vector<std::int64_t> series = Counts(st.Est.PeriodSeriesCount);
    const std::vector<std::int64_t> dyads = Counts(st.Est.PeriodDyadCount);
    EXPECT_EQ(series, (std::vector<std::int64_t>{0, 1, 2, 1}));
    EXPECT_EQ(dyads, (std::vector<std::int64_t>{0, 1, 2, 1}));
    // A second dimension on another pattern of readings.
    Mat1<float> m = MatrixOfCells(st.Series.SeriesMatrix, 2, 3);
    m(1, 3) = 104.0f;
    m(2, 1) = 98.0f;
    CellsOfMatrix(m, 2, 3, st.Series.SeriesMatrix);
    InvalidateReadingIndex(st);
    ExtractDimension(st);
    EXPECT_EQ(Counts(st.Est.PeriodSeriesCount), series);
    EXPECT_EQ(Counts(st.Est.PeriodDyadCount), dyads);
}

TEST(PeriodCounts, DyadCountsPastSixteenBitsAreCounted) {
    // 200 series read in all 200 periods: each period counts 200 x 199 dyads, past 32767.
    for (auto compute : {ComputePeriodCounts, ComputePeriodCountsLiteral}) {
        RunState st;
        SetMatrix(st, Rows(200, std::vector<float>(200, 100.0f)));
        compute(st);
        EXPECT_EQ(st.Est.PeriodDyadCount(1), 200 * 199);
        EXPECT_EQ(st.Est.PeriodDyadCount(200), 200 * 199);
        EXPECT_EQ(st.Est.PeriodSeriesCount(100), 200);
    }
}

}  // namespace
}  // namespace serix
