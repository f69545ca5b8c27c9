// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/number_format.h"

namespace serix {
namespace {

struct PatternCase {
    double value;
    const char* pattern;
    const char* expected;
};

// Values written as 0.8734f are the 32-bit floats the report formats, widened exactly.
const PatternCase kPatternCases[] = {
    // The examples of every pattern of the report.
    {104.5321f, "###0.000", "104.532"},
    {0.25f, "###0.000", "0.250"},
    {0, "#####0", "0"},
    {17, "#####0", "17"},
    {7, "###  ", "7  "},
    {12, "###", "12"},
    {0, "###", ""},
    {0.8734f, "##.000", ".873"},
    {-0.41f, "##.000", "-.410"},
    {0, "##.000", ".000"},
    {54.3f, "######.000", "54.300"},
    {54.3f, "#####.000", "54.300"},
    {0.01234f, "#.0000", ".0123"},
    {0.001f, "#.000", ".001"},
    {1, "#.000", "1.000"},
    {3.456f, "###.##", "3.46"},
    {8, "###.##", "8."},
    {0.5f, "###.##", ".5"},
    {54.3f, "###.00", "54.30"},

    // Exact ties go away from zero (printf would give .12, 2, -2, .62).
    {0.125, "#.00", ".13"},
    {-0.125, "#.00", "-.13"},
    {0.625, "###.00", ".63"},
    {2.5, "###", "3"},
    {-2.5, "###", "-3"},
    {0.5, "###", "1"},
    {0.03125, "#.0000", ".0313"},

    // Rounding sees the binary value, not its short decimal text: 0.995f lies just above the
    // tie, the double 0.995 just below it.
    {0.995f, "###.##", "1."},
    {0.995, "###.##", ".99"},
    {1.005f, "###.00", "1.00"},
    {2.675, "###.00", "2.67"},

    // A value that rounds to zero has no minus sign.
    {-0.0004f, "##.000", ".000"},
    {-0.0, "##.000", ".000"},
    {-0.0004f, "###0.000", "0.000"},
    {-0.4f, "###", ""},
    {-0.00004f, "#.0000", ".0000"},

    // Carries into the whole part.
    {0.9996f, "#.000", "1.000"},
    {9.9996f, "##.000", "10.000"},
    {99.999f, "###.##", "100."},

    // All digits of the whole part, however few positions the pattern has.
    {123456.7f, "###", "123457"},
    {1234.5678f, "##.000", "1234.568"},

    // "#" after the point drops trailing zeros only; "0" is always written.
    {3.404f, "###.##", "3.4"},
    {3.04f, "###.##", "3.04"},
    {0.001, "###.##", "."},
    {0.1f, "#.0000", ".1000"},

    // The sign leads, before any copied character.
    {-7, "###  ", "-7  "},
    {-104.5321f, "###0.000", "-104.532"},
    {-0.25f, "###0.000", "-0.250"},

    // Values no pattern can show.
    {std::numeric_limits<double>::quiet_NaN(), "###0.000", "NaN"},
    {std::numeric_limits<double>::infinity(), "##.000", "Inf"},
    {-std::numeric_limits<double>::infinity(), "###", "-Inf"},
};

TEST(FormatNumber, PatternTable) {
    for (const PatternCase& c : kPatternCases) {
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << "value " << c.value << " pattern \"" << c.pattern << "\"";
    }
}

TEST(FormatRight, AlignsRightInExactWidth) {
    EXPECT_EQ(FormatRight(12, "###", 4), "  12");
    EXPECT_EQ(FormatRight(0.01234f, "#.0000", 12), "       .0123");
    EXPECT_EQ(FormatRight(0, "###", 5), "     ");     // empty text: only spaces
    EXPECT_EQ(FormatRight(123, "###", 3), "123");      // exact fit
    EXPECT_EQ(FormatRight(-0.0001f, "##.000", 9), "     .000");
    EXPECT_EQ(FormatRight(7, "###", 0), "");
}

TEST(FormatRight, KeepsFirstCharactersOfLongText) {
    EXPECT_EQ(FormatRight(1234, "###", 3), "123");
    EXPECT_EQ(FormatRight(16.384f, "#.000", 5), "16.38");
    // Series numbers of the loadings table: four digits keep one trailing space, five none.
    EXPECT_EQ(FormatRight(7, "###  ", 5), "  7  ");
    EXPECT_EQ(FormatRight(999, "###  ", 5), "999  ");
    EXPECT_EQ(FormatRight(1000, "###  ", 5), "1000 ");
    EXPECT_EQ(FormatRight(10000, "###  ", 5), "10000");
}

// Counts whose digits fit keep the old cut; a count past its field widens it by exactly its
// extra digits.
TEST(FormatCountRight, CutsOnlyPastTheLastDigit) {
    const struct {
        double value;
        const char* pattern;
        int width;
        const char* expected;
    } cases[] = {
        {12, "###", 4, "  12"},
        {0, "###", 5, "     "},
        {99999, "###", 5, "99999"},
        {100000, "###", 5, "100000"},
        {2147483646, "###", 6, "2147483646"},
        {7, "###  ", 5, "  7  "},
        {1000, "###  ", 5, "1000 "},
        {10000, "###  ", 5, "10000"},
        {100000, "###  ", 5, "100000"},
        {-12345, "###", 4, "-12345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCountRight(c.value, c.pattern, c.width), c.expected) << c.value << " \"" << c.pattern << "\"";
        // Wherever the digits fit, the text is that of FormatRight.
        if (std::string(c.expected).size() == static_cast<std::size_t>(c.width)) {
            EXPECT_EQ(FormatCountRight(c.value, c.pattern, c.width), FormatRight(c.value, c.pattern, c.width));
        }
    }
}

TEST(LogNumber, SpaceOrSignBeforeSpaceAfter) {
    EXPECT_EQ(LogNumber(1234), " 1234 ");
    EXPECT_EQ(LogNumber(0), " 0 ");
    EXPECT_EQ(LogNumber(-5), "-5 ");
    EXPECT_EQ(LogNumber(std::numeric_limits<long long>::min()), "-9223372036854775808 ");
}

}  // namespace
}  // namespace serix
