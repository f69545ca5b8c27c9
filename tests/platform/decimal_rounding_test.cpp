// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/decimal_rounding.h"

namespace serix {
namespace {

void ExpectSameDigits(double x, int decimals) {
    const RoundedDigits exact = RoundMagnitudeExactly(x, decimals);
    const RoundedDigits printed = RoundMagnitudeByPrinting(x, decimals);
    ASSERT_EQ(exact.whole, printed.whole) << x << " to " << decimals << " places";
    ASSERT_EQ(exact.fraction, printed.fraction) << x << " to " << decimals << " places";
}

// The values the report formats are floats widened to double; the ties that matter are halves of
// the last place kept, and magnitudes run from subnormal to just below 2^53.
std::vector<double> Values() {
    std::vector<double> v = {0.0, 0.5, 1.5, 2.5, 0.05, 0.15, 0.25, 0.35, 0.0005, 0.0015, 0.9995, 0.99995,
                             999.9995, 104.5321, 0.001, 1e-300, 5e-324, 0x1p53 - 1, 0x1p52 + 0.5, 4503599627370495.5,
                             123456789.125, 0.125, 0.375, 1e15 + 0.5};
    for (int d = 0; d <= 6; ++d) {
        const double unit = std::pow(10.0, -d);
        for (int k = 0; k < 500; ++k) {
            const double tie = (k + 0.5) * unit;
            v.push_back(tie);
            v.push_back(static_cast<float>(tie));
            v.push_back(std::nextafter(tie, 0.0));
            v.push_back(std::nextafter(tie, 1e300));
        }
    }
    std::mt19937 gen(20240901);
    for (int k = 0; k < 5000; ++k) {
        // Every finite positive float (by its bits) and doubles over many exponents.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(gen() % 0x7f000000u));
        if (f < 0x1p53f) v.push_back(f);
        v.push_back(std::ldexp(static_cast<double>(gen()) / 4294967296.0, static_cast<int>(gen() % 90) - 60));
    }
    return v;
}

TEST(RoundMagnitude, ExactArithmeticGivesThePrintedDigits) {
    for (const double x : Values()) {
        for (int decimals = 0; decimals <= 6; ++decimals) ExpectSameDigits(x, decimals);
        ExpectSameDigits(x, 12);
        ExpectSameDigits(x, 18);
    }
}

TEST(RoundMagnitude, HalvesGoAwayFromZeroOnTheBinaryValue) {
    const struct {
        double x;
        int decimals;
        const char *whole, *fraction;
    } cases[] = {
        {2.5, 0, "3", ""},     {0.5, 0, "1", ""},     {0.25, 1, "", "3"},  {0.125, 2, "", "13"},
        {0.995f, 2, "1", "00"},  // the float lies just above 0.995
        {0.005, 2, "", "01"},  // the double lies just above 0.005
        {0.015, 2, "", "01"},  // and just below 0.015
        {0x1p53, 0, "9007199254740992", ""},  // past the exact way: printed
        {1e20, 1, "100000000000000000000", "0"},
    };
    for (const auto& c : cases) {
        const RoundedDigits r = RoundMagnitude(c.x, c.decimals);
        EXPECT_EQ(r.whole, c.whole) << c.x;
        EXPECT_EQ(r.fraction, c.fraction) << c.x;
    }
}

}  // namespace
}  // namespace serix
