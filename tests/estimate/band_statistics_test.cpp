// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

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
