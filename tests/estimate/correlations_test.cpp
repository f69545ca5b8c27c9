// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "estimate/correlations.h"

namespace serix {
namespace {

// Checks the correlation routines on small series whose answers are worked by hand, on degenerate
// and overflowing input, and on seeded random series compared with a double-precision Pearson
// reference. The two setters copy 0-based vectors into the 1-based cells of a RunState and set the
// period count, and the routine under test then reads its input from that state. The expected
// results for an undefined correlation differ: 99 for the forward and backward columns, 0 for an
// item against the latent series. Sums that leave the float range must give NaN in both.
void SetColumns(RunState& st, const std::vector<float>& forward, const std::vector<float>& backward) {
    const int np = static_cast<int>(forward.size());
    st.Settings.NumPeriods = np;
    st.Est.Latent.Redim(3, np);
    for (int t = 1; t <= np; ++t) {
        st.Est.Latent(1, t) = forward[t - 1];
        st.Est.Latent(2, t) = backward[t - 1];
    }
}

// A 0 in the item vector stands for a period without a reading, so a fixture cannot express a true
// reading of 0. The latent vector must be at least as long as the item, whose length sets the
// loop.
void SetItem(RunState& st, const std::vector<float>& item, const std::vector<float>& latent) {
    const int np = static_cast<int>(item.size());
    st.Settings.NumPeriods = np;
    st.Est.ItemSeries.Redim(np);
    st.Est.LatentSeries.Redim(np);
    for (int t = 1; t <= np; ++t) {
        st.Est.ItemSeries(t) = item[t - 1];
        st.Est.LatentSeries(t) = latent[t - 1];
    }
}

// Pearson correlation in double over the pairs where the item has a reading.
double PearsonReference(const std::vector<float>& x, const std::vector<float>& y, bool mask) {
    // With mask set, a pair counts only where x is not 0. At least one pair must count and both
    // sides must vary, or the divisions below give NaN.
    double n = 0, mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (!mask || x[i] != 0.0f) n += 1, mx += x[i], my += y[i];
    mx /= n;
    my /= n;
    double sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (!mask || x[i] != 0.0f) {
            sxx += (x[i] - mx) * (x[i] - mx);
            syy += (y[i] - my) * (y[i] - my);
            sxy += (x[i] - mx) * (y[i] - my);
        }
    return sxy / std::sqrt(sxx * syy);
}

TEST(ForwardBackwardCorrelation, Cases) {
    struct Case {
        const char* what;
        std::vector<float> forward, backward;
        float expected;
        float tolerance;
    };
    // In the 0.8 case the deviations are -1.5, -0.5, 0.5, 1.5 and -1.5, 0.5, -0.5, 1.5: the cross
    // products sum to 4 and each sum of squares is 5, so 4 / 5. A tolerance of 0 demands exactly
    // 99.
    const Case cases[] = {
        {"equal columns", {100, 104, 98, 111, 107}, {100, 104, 98, 111, 107}, 1.0f, 1e-5f},
        {"opposite columns", {100, 110, 120, 105}, {100, 90, 80, 95}, -1.0f, 1e-5f},
        {"hand-worked 0.8", {1, 2, 3, 4}, {1, 3, 2, 4}, 0.8f, 1e-6f},
        {"constant forward column", {100, 100, 100, 100}, {100, 101, 99, 103}, 99.0f, 0.0f},
        {"constant backward column", {97, 100, 104, 100}, {100, 100, 100, 100}, 99.0f, 0.0f},
        {"one period", {100}, {100}, 99.0f, 0.0f},
    };
    for (const Case& c : cases) {
        RunState st;
        SetColumns(st, c.forward, c.backward);
        EXPECT_NEAR(ForwardBackwardCorrelation(st), c.expected, c.tolerance) << c.what;
    }
}

TEST(ForwardBackwardCorrelation, AlmostConstantColumnWithNegativeRoundedVarianceGives99) {
    // Two neighbouring floats mixed so that the float sums make n * xx - x^2 come out below 0.
    const float lo = 74.9f;
    const float up = std::nextafter(lo, 1000.0f);
    // The order matters as well as the mix, because each addition rounds to float.
    const int pattern[] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 0};
    std::vector<float> forward, backward;
    for (int p : pattern) {
        forward.push_back(p ? up : lo);
        // The size after the push cycles 1, 2, 3, 0, giving 103, 106, 109, 100. This column
        // clearly varies, so only the forward one can cause the 99.
        backward.push_back(100.0f + 3.0f * static_cast<float>(forward.size() % 4));
    }
    float xs = 0.0f, xx = 0.0f;
    for (float x : forward) {
        xs = xs + x;
        xx = static_cast<float>(static_cast<double>(x) * x + static_cast<double>(xx));
    }
    // Two different values have a positive true variance, so a negative result here comes from
    // rounding alone. Without it the test would no longer reach the case it is named for.
    ASSERT_LT(static_cast<double>(forward.size()) * xx - static_cast<double>(xs) * xs, 0.0) << "fixture lost its point";
    RunState st;
    SetColumns(st, forward, backward);
    EXPECT_EQ(ForwardBackwardCorrelation(st), 99.0f);
}

TEST(ForwardBackwardCorrelation, AgreesWithDoubleReferenceOnRandomColumns) {
    std::mt19937 gen(7);
    std::normal_distribution<float> noise(0.0f, 5.0f);
    for (int round = 0; round < 50; ++round) {
        const int np = 3 + static_cast<int>(gen() % 60);
        std::vector<float> f(np), b(np);
        for (int t = 0; t < np; ++t) {
            f[t] = 100.0f + noise(gen);
            b[t] = 0.5f * f[t] + 50.0f + noise(gen);
        }
        RunState st;
        SetColumns(st, f, b);
        // The single-pass form subtracts float sums of size n * 100^2, so it keeps about three digits.
        EXPECT_NEAR(ForwardBackwardCorrelation(st), PearsonReference(f, b, false), 3e-3) << "round " << round;
    }
}

TEST(MaskedCorrelation, OnlyReadPeriodsCount) {
    // Read in periods 2, 4 and 5; the other periods carry wild latent values and a 0 reading.
    RunState st;
    // The pairs that count are (90, 95), (100, 100) and (110, 105), which lie on latent = item / 2
    // + 50, hence exactly 1.
    SetItem(st, {0, 90, 0, 100, 110, 0}, {-500, 95, 1e6f, 100, 105, 3});
    EXPECT_NEAR(MaskedCorrelation(st, 6), 1.0f, 1e-6f);
}

TEST(MaskedCorrelation, UsesOnlyTheFirstCountCells) {
    // Cell 4 would turn the correlation negative but lies beyond count.
    RunState st;
    // Over three cells the deviations are -1, 0, 1 and -1, 1, 0: 1 / sqrt(2 * 2) = 0.5.
    SetItem(st, {1, 2, 3, 4}, {1, 3, 2, -40});
    EXPECT_NEAR(MaskedCorrelation(st, 3), 0.5f, 1e-6f);
    SetItem(st, {1, 2, 3, 4}, {1, 3, 2, 4});
    EXPECT_NEAR(MaskedCorrelation(st, 4), 0.8f, 1e-6f);
}

TEST(MaskedCorrelation, ZeroDenominatorGivesZero) {
    struct Case {
        const char* what;
        std::vector<float> item, latent;
    };
    // The third case puts its only differing latent value, 150, in the unread period, so it also
    // fails if the mask is ignored for the latent series.
    const Case cases[] = {
        {"no readings", {0, 0, 0}, {100, 101, 102}},
        {"all readings equal", {100, 0, 100, 100}, {98, 99, 100, 104}},
        {"latent constant where read", {90, 100, 0, 110}, {100, 100, 150, 100}},
        {"one reading", {0, 105, 0}, {99, 100, 101}},
    };
    for (const Case& c : cases) {
        RunState st;
        SetItem(st, c.item, c.latent);
        EXPECT_EQ(MaskedCorrelation(st, static_cast<int>(c.item.size())), 0.0f) << c.what;
    }
}

// Sums beyond the float range would give 0 (a denominator of infinity) or 99 (undefined): the
// results say instead that they cannot be formed.
TEST(Correlations, SumsBeyondTheFloatRangeGiveNaN) {
    RunState st;
    // The square of 1e20 is 1e40, past the float limit of about 3.4e38, so a sum of squares
    // already overflows.
    SetItem(st, {90, 110, 100}, {1e20f, -1e20f, 3e19f});
    EXPECT_TRUE(std::isnan(MaskedCorrelation(st, 3)));
    SetItem(st, {90, 110, 100}, {1e18f, -1e18f, 3e17f});  // squares 1e36: the product 1e36 x 200 overflows
    EXPECT_TRUE(std::isnan(MaskedCorrelation(st, 3)));
    // A tenth of the previous latent size makes the squares a hundredth, and the product fits in a
    // float again.
    SetItem(st, {90, 110, 100}, {1e17f, -1e17f, 3e16f});
    EXPECT_FALSE(std::isnan(MaskedCorrelation(st, 3)));

    SetColumns(st, {1e20f, -1e20f, 5}, {1, 2, 3});
    EXPECT_TRUE(std::isnan(ForwardBackwardCorrelation(st)));
    SetColumns(st, {1e10f, -1e10f, 5}, {1, 2, 3});
    EXPECT_FALSE(std::isnan(ForwardBackwardCorrelation(st)));
}

TEST(MaskedCorrelation, AgreesWithDoubleReferenceOnRandomSparseItems) {
    std::mt19937 gen(11);
    std::normal_distribution<float> noise(0.0f, 8.0f);
    for (int round = 0; round < 50; ++round) {
        const int np = 5 + static_cast<int>(gen() % 80);
        std::vector<float> item(np), latent(np);
        int read = 0;
        for (int t = 0; t < np; ++t) {
            latent[t] = 100.0f + noise(gen);
            // The first two periods are forced to be read, so the reference has pairs to work on.
            // The draw comes first in the condition, so it is consumed even when the reading is
            // forced.
            if (gen() % 3 == 0 || read < 2) {
                item[t] = latent[t] * 0.8f + 20.0f + noise(gen);
                ++read;
            }
        }
        RunState st;
        SetItem(st, item, latent);
        EXPECT_NEAR(MaskedCorrelation(st, np), PearsonReference(item, latent, true), 2e-4) << "round " << round;

        // The same item as its readings alone (period, value), against the latent row 1..np:
        // the same float to the last bit.
        std::vector<int> periods;
        // One cell more than the periods: cell 0 stays unused and a period number indexes the row
        // directly.
        std::vector<float> values, row(static_cast<std::size_t>(np) + 1);
        for (int t = 1; t <= np; ++t) {
            row[static_cast<std::size_t>(t)] = latent[static_cast<std::size_t>(t - 1)];
            if (item[static_cast<std::size_t>(t - 1)] != 0.0f) {
                // Periods are collected in ascending order, the order of the series itself. Float
                // sums depend on the order of addition, so another order could change the last
                // bits.
                periods.push_back(t);
                values.push_back(item[static_cast<std::size_t>(t - 1)]);
            }
        }
        // Comparing bit patterns is stricter than comparing floats: it tells 0 from -0 and lets
        // identical NaNs match.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadingsCorrelation(periods.data(), values.data(),
                                                                   static_cast<int>(periods.size()), row.data())),
                  std::bit_cast<std::uint32_t>(MaskedCorrelation(st, np)))
            << "round " << round;
    }
}

}  // namespace
}  // namespace serix
