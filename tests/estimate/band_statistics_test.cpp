// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "estimate/band_statistics.h"

namespace serix {
namespace {

TEST(SortedQuantile, InterpolatesLinearlyBetweenOrderStatistics) {
    struct Case {
        std::vector<double> sorted;
        double p, expected;
    };
    const Case cases[] = {
        {{7}, 0.05, 7},                  // one value is every quantile
        {{1, 2, 3, 4, 5}, 0.0, 1},
        {{1, 2, 3, 4, 5}, 1.0, 5},
        {{1, 2, 3, 4, 5}, 0.5, 3},
        {{1, 2, 3, 4, 5}, 0.05, 1.2},    // h = 4 x 0.05 = 0.2
        {{1, 2, 3, 4, 5}, 0.95, 4.8},
        {{10, 20}, 0.25, 12.5},
        {{-3, -1, 0, 8}, 0.9, 5.6},      // h = 2.7: 0 + 0.7 x 8
    };
    for (const Case& c : cases) EXPECT_NEAR(SortedQuantile(c.sorted, c.p), c.expected, 1e-12) << c.p;
}

double MeanOf(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

double SdOf(const std::vector<double>& v) {
    const double m = MeanOf(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / static_cast<double>(v.size()));
}

// The centred band at one period: the median of the replicates that smoothed as the run did maps
// onto the estimate, the percentiles of all of them move with it, and the two groups' offset, less
// the unsmoothed replicates' extra noise, widens both sides in quadrature, as does the variance
// carried where nothing was read.
TEST(CentredBounds, AnchorsTheSmoothedMedianAndAddsTheSmoothingBias) {
    struct Case {
        const char* what;
        std::vector<double> own, unsmoothed;
        double carried, lower, upper;
    };
    // Estimate 10 throughout. own {0, 1, 2}: median 1, variance 1.
    const Case cases[] = {
        // all {0..5}: 5th and 95th percentiles 0.25 and 4.75, distances 0.75 and 3.75 from 1;
        // offset 4 - 1 = 3, equal variances: bias 9 in quadrature.
        {"offset, no extra noise", {0, 1, 2}, {3, 4, 5}, 0.0, 6.907670780786755, 14.802343178074636},
        // carried 16 beside the bias 9: 1.645^2 x 16 more on each squared distance.
        {"the same where nothing was read", {0, 1, 2}, {3, 4, 5}, 16.0, 2.7301172454071443, 18.145624301766354},
        // unsmoothed variance 9: 8 of the offset's 9 is noise, bias 1; percentiles 0.25 and 6.25.
        {"noisier unsmoothed replicates", {0, 1, 2}, {1, 4, 7}, 0.0, 8.75, 15.344389581607988},
        // no offset: the percentiles -7.5 and 9.5 moved by 10 - 1, nothing added.
        {"no offset", {0, 1, 2}, {-10, 1, 12}, 0.0, 1.5, 18.5},
        // one unsmoothed replicate: the median of all four (1.5) maps onto the estimate, nothing added.
        {"one unsmoothed replicate", {0, 1, 2}, {7}, 0.0, 8.65, 14.75},
        // a run without smoothing: every replicate its own; median 2, percentiles 0.2 and 3.8.
        {"no unsmoothed replicate", {0, 1, 2, 3, 4}, {}, 0.0, 8.2, 11.8},
        // the same where nothing was read, carried 1: sqrt(1.8^2 + 1.645^2) on each side.
        {"no unsmoothed replicate, not read", {0, 1, 2, 3, 4}, {}, 1.0, 7.561651490435501, 12.438348509564499},
    };
    for (const Case& c : cases) {
        std::vector<double> all = c.own;
        all.insert(all.end(), c.unsmoothed.begin(), c.unsmoothed.end());
        std::sort(all.begin(), all.end());
        const PeriodBounds b = CentredBounds(all, c.own, c.unsmoothed, 10.0, c.carried);
        EXPECT_NEAR(b.Lower, c.lower, 1e-12) << c.what;
        EXPECT_NEAR(b.Upper, c.upper, 1e-12) << c.what;
    }
}

// Where nothing was read: a random walk's bridge between the read periods around, its end
// stretches growing with the distance from the nearest read period, held within the series'
// spread; nothing where an item was read or beyond the items given.
TEST(CarriedVariance, IsTheBridgeOfTheStepBetweenReadPeriods) {
    struct Case {
        const char* what;
        std::vector<int> items;
        int periods;
        double step, spread;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"three unread in a row, then one", {3, 0, 0, 0, 2, 0, 5}, 8, 1.0, 100.0, {0, 1.5, 2, 1.5, 0, 1, 0, 0}},
        {"before the first and after the last read period", {0, 0, 4, 0}, 4, 1.0, 100.0, {4, 2, 0, 2}},
        {"nothing read at all", {0, 0, 0}, 3, 0.5, 100.0, {0.5, 0.5, 0.5}},
        {"held within the spread", {0, 0, 4}, 3, 10.0, 15.0, {15, 15, 0}},
        {"no items given", {}, 3, 1.0, 100.0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> v = CarriedVariance(c.items, c.periods, c.step, c.spread);
        ASSERT_EQ(v.size(), c.expected.size()) << c.what;
        for (std::size_t t = 0; t < v.size(); ++t) EXPECT_NEAR(v[t], c.expected[t], 1e-12) << c.what << " " << t;
    }
}

TEST(HalfMeanSquaredStep, AveragesTheSquaredStepsOfEveryRow) {
    const float a[] = {0, 1, 3}, b[] = {2, 2, 2};
    const float* rows[] = {a, b};
    EXPECT_DOUBLE_EQ(HalfMeanSquaredStep(rows, 2, 3), 5.0 / 8.0);  // steps 1, 2, 0, 0
    EXPECT_EQ(HalfMeanSquaredStep(rows, 0, 3), 0.0);
    EXPECT_EQ(HalfMeanSquaredStep(rows, 2, 1), 0.0);
}

TEST(AlignToFull, PutsAReplicateOnTheFullSeriesMetricReflectingItWhenItRunsTheOtherWay) {
    const std::vector<float> full = {52.5f, 49.0f, 47.25f, 55.0f, 51.0f};
    std::vector<double> fullD(full.begin(), full.end());
    struct Case {
        const char* what;
        double scale, shift;
    };
    // Any positive or negative rescaling of the full series comes back as the full series.
    for (const Case& c : {Case{"stretched and moved", 3.0, -40.0}, Case{"reflected", -0.5, 7.0}}) {
        std::vector<double> rep;
        for (float x : full) rep.push_back(c.scale * x + c.shift);
        ASSERT_TRUE(AlignToFull(full.data(), rep)) << c.what;
        for (std::size_t t = 0; t < full.size(); ++t) EXPECT_NEAR(rep[t], full[t], 1e-9) << c.what;
    }
    // Another shape that runs with the full series keeps its order and takes the full series'
    // mean and deviation; one that runs against it is turned around.
    std::vector<double> other = {2, 1, 0, 4, 3};
    std::vector<double> against = {-2, -1, 0, -4, -3};
    ASSERT_TRUE(AlignToFull(full.data(), other));
    EXPECT_NEAR(MeanOf(other), MeanOf(fullD), 1e-9);
    EXPECT_NEAR(SdOf(other), SdOf(fullD), 1e-9);
    EXPECT_LT(other[1], other[0]);
    EXPECT_LT(other[4], other[3]);
    ASSERT_TRUE(AlignToFull(full.data(), against));
    for (std::size_t t = 0; t < other.size(); ++t) EXPECT_NEAR(against[t], other[t], 1e-9);
}

TEST(AlignToFull, ReplicatesWithoutSpreadOrWithNonNumbersCannotBeAligned) {
    const std::vector<float> full = {1, 2, 3};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (std::vector<double> rep : {std::vector<double>{5, 5, 5}, std::vector<double>{1, nan, 3},
                                    std::vector<double>{1, 2, inf}, std::vector<double>{}}) {
        const std::vector<double> before = rep;
        EXPECT_FALSE(AlignToFull(full.data(), rep));
        EXPECT_EQ(rep.size(), before.size());
    }
}

}  // namespace
}  // namespace serix
