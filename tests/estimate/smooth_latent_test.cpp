// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "estimate/smooth_latent.h"
#include "platform/random.h"

namespace serix {
namespace {

// Puts x into Latent column col (the other columns hold markers that must survive).
void SetColumn(RunState& st, int col, const std::vector<float>& x) {
    const int np = static_cast<int>(x.size());
    st.Settings.NumPeriods = np;
    st.Est.Latent.Redim(3, np);
    // The markers differ by period (-1001, -1002 and so on), and their size keeps them apart from
    // real values of around 100.
    for (int c = 1; c <= 3; ++c)
        for (int t = 1; t <= np; ++t) st.Est.Latent(c, t) = c == col ? x[t - 1] : -1000.0f - static_cast<float>(t);
    // Tells SmoothLatent which column to work on.
    st.Est.LatentColumn = col;
}

std::vector<float> Column(const RunState& st, int col) {
    std::vector<float> x;
    for (int t = 1; t <= st.Settings.NumPeriods; ++t) x.push_back(st.Est.Latent(col, t));
    return x;
}

// Simple exponential smoothing in double and its one-step error sum from period 3 on.
double ErrorSum(const std::vector<float>& x, double rate, std::vector<double>* out = nullptr) {
    std::vector<double> s(x.size());
    // Smoothing starts at the first value itself, so x must not be empty.
    s[0] = x[0];
    for (size_t t = 1; t < x.size(); ++t) s[t] = rate * x[t] + (1 - rate) * s[t - 1];
    double sse = 0;
    // The forecast for x[t] is s[t - 1]. Period 2 is left out because its forecast is x[0] at any
    // rate and so cannot favour one. Fewer than three values give a sum of 0.
    for (size_t t = 2; t < x.size(); ++t) sse += (x[t] - s[t - 1]) * (x[t] - s[t - 1]);
    if (out) *out = s;
    return sse;
}

TEST(SmoothLatent, SteadyRiseChoosesRateNearOne) {
    std::vector<float> x;
    // On a steady rise the forecast settles 1.5 / rate behind: 3 at rate .5 but 1.5 at rate 1. The
    // highest rate therefore wins.
    for (int t = 0; t < 40; ++t) x.push_back(100.0f + 1.5f * static_cast<float>(t));
    for (int col : {1, 2}) {
        for (int call = 0; call < 5; ++call) {  // later calls meet other random draws
            RunState st;
            SetColumn(st, col, x);
            // Starts outside the valid range, so a rate that was never written fails the checks.
            float rate = -7.0f;
            SmoothLatent(st, rate);
            EXPECT_GT(rate, 0.99f) << "column " << col << " call " << call;
            EXPECT_LE(rate, 1.0f);
            EXPECT_EQ(st.Est.Latent(col, 1), 100.0f);
        }
    }
}

TEST(SmoothLatent, AlternatingSeriesChoosesRateNearHalf) {
    std::vector<float> x;
    // Here a high rate chases the last value and misses by 10 at rate 1, while at .5 the miss
    // settles near 6.7. The best rate is thus the lowest one allowed.
    for (int t = 0; t < 30; ++t) x.push_back(t % 2 == 0 ? 95.0f : 105.0f);
    for (int call = 0; call < 5; ++call) {
        RunState st;
        SetColumn(st, 1, x);
        float rate = 0.0f;
        SmoothLatent(st, rate);
        EXPECT_LT(rate, 0.51f) << "call " << call;
        EXPECT_GE(rate, 0.5f);
        EXPECT_EQ(st.Est.Latent(1, 1), 95.0f);
    }
}

// Whatever the series: the rate lies in [0.5, 1], only the worked column changes, its first
// value stays, it holds the smoothing at the returned rate, and that rate's error sum is close
// to the best one on a fine grid.
TEST(SmoothLatent, InvariantsOnRandomSeries) {
    std::mt19937 gen(3);
    std::normal_distribution<float> step(0.0f, 2.0f);
    for (int round = 0; round < 40; ++round) {
        // Gives 3 to 122 periods, so there is always at least one error term. The drift below runs
        // from -1 to 1 in steps of .5.
        const int np = 3 + static_cast<int>(gen() % 120);
        const float drift = static_cast<float>(static_cast<int>(gen() % 5) - 2) * 0.5f;
        std::vector<float> x;
        float level = 100.0f;
        for (int t = 0; t < np; ++t) {
            // The level is a random walk with drift, and each value adds noise of its own, so the
            // best rate varies from round to round.
            level += drift + step(gen);
            x.push_back(level + step(gen));
        }
        const int col = 1 + round % 2;
        RunState st;
        SetColumn(st, col, x);
        float rate = 0.0f;
        SmoothLatent(st, rate);
        ASSERT_GE(rate, 0.5f) << "round " << round;
        ASSERT_LE(rate, 1.0f) << "round " << round;
        const std::vector<float> got = Column(st, col);
        EXPECT_EQ(got[0], x[0]);
        std::vector<double> expected;
        // Repeats the smoothing in double at the returned rate, which shows that the column and
        // the rate belong together. The tolerance of 1e-3 allows for float rounding.
        ErrorSum(x, rate, &expected);
        for (int t = 0; t < np; ++t) EXPECT_NEAR(got[t], expected[t], 1e-3) << "round " << round << " t " << t;
        for (int c = 1; c <= 3; ++c) {
            if (c == col) continue;
            // The marker in the last period stands for the whole column here.
            EXPECT_EQ(st.Est.Latent(c, np), -1000.0f - static_cast<float>(np));
        }
        double bestGrid = ErrorSum(x, 0.5);
        // Tries the rates .501 to 1.000 in steps of .001, after .5 itself on the line above.
        for (int g = 1; g <= 500; ++g) bestGrid = std::min(bestGrid, ErrorSum(x, 0.5 + g * 0.001));
        // The factor allows a sum .1 percent above the best on the grid, and the small constant
        // covers sums close to 0, where a factor alone leaves no room.
        EXPECT_LE(ErrorSum(x, rate), bestGrid * 1.001 + 1e-6) << "round " << round << " rate " << rate;
    }
}

TEST(SmoothLatent, ZeroErrorAtHalfRateKeepsSeriesAndDrawsNothing) {
    struct Case {
        const char* what;
        std::vector<float> x;
    };
    // One or two periods have no error term. In the last case the smoothed second value is .5 *
    // 120 + .5 * 100 = 110, which matches every later value, so the sum is 0 there too.
    const Case cases[] = {
        {"one period", {100}},
        {"two periods", {100, 120}},
        {"constant series", {104, 104, 104, 104, 104, 104}},
        {"third value on the half-rate forecast", {100, 120, 110, 110, 110}},
    };
    for (const Case& c : cases) {
        RunState st;
        SetColumn(st, 2, c.x);
        // A copy of the generator's state. If it still equals the generator after the call, no
        // random number was drawn.
        const std::mt19937 before = ProcessGenerator();
        float rate = 0.0f;
        SmoothLatent(st, rate);
        // Rate 1 reproduces each value unchanged, which agrees with the series being left as it
        // was.
        EXPECT_EQ(rate, 1.0f) << c.what;
        EXPECT_EQ(Column(st, 2), c.x) << c.what;
        EXPECT_TRUE(ProcessGenerator() == before) << c.what;
    }
}

}  // namespace
}  // namespace serix
