// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/day_serial.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "platform/rounding.h"

namespace serix {
namespace {

// Checks the small numeric helpers: day serials, rounding into 16 bits, table size limits, number
// parsing and printing, failure kinds and random draws. Functions that undo each other are tested
// as pairs, such as SerialFromDate with DateOfSerial and ShortestText with ParseDouble, with
// literal values beside them to fix the scale. Refusals come in two forms: the parsers return an
// empty optional, while the range and size checks throw a Failure whose text is then searched for
// the figures and names it must carry.
TEST(DaySerial, KnownSerials) {
    EXPECT_EQ(SerialFromDate(1899, 12, 30), 0);
    EXPECT_EQ(SerialFromDate(1960, 1, 1), 21916);
    EXPECT_EQ(SerialFromDate(2000, 1, 1), 36526);
    EXPECT_EQ(SerialFromDate(1899, 12, 29), -1);
}

TEST(DaySerial, NormalisesMonthsAndDays) {
    struct Case {
        int y, m, d;
        int ey, em, ed;
    };
    // Months are carried into years before days are counted: month 25 of 1990 is 24 months past
    // January, hence January 1992. Days then run on from the first of that month, so January 40 is
    // 9 days past January 31.
    const Case cases[] = {
        {1990, 13, 1, 1991, 1, 1},    // month 13: January of the next year
        {1990, 3, 0, 1990, 2, 28},    // day 0: last day of the previous month
        {1990, 1, 40, 1990, 2, 9},    // day 40 of January
        {1990, 0, 15, 1989, 12, 15},  // month 0: December of the previous year
        {1990, -1, 1, 1989, 11, 1},   // negative month
        {1990, 1, -1, 1989, 12, 30},  // negative day
        {1992, 2, 30, 1992, 3, 1},    // leap year
        {1990, 25, 1, 1992, 1, 1},
    };
    for (const Case& c : cases) {
        const CivilDate got = DateOfSerial(SerialFromDate(c.y, c.m, c.d));
        EXPECT_EQ(got.year, c.ey) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(got.month, c.em) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(got.day, c.ed) << c.y << "/" << c.m << "/" << c.d;
    }
}

TEST(DaySerial, RoundTripAndIsoText) {
    // Starts below zero to cover dates before 1899-12-30, and runs past 2100, so both the century
    // years without a leap day and the leap year 2000 are crossed.
    for (int s = -1000; s < 80000; s += 37) {
        const CivilDate d = DateOfSerial(s);
        EXPECT_EQ(SerialFromDate(d.year, d.month, d.day), s);
    }
    EXPECT_EQ(IsoDateText(36526), "2000-01-01");
    EXPECT_EQ(IsoDateText(SerialFromDate(1990, 3, 15)), "1990-03-15");
}

TEST(Rounding, HalfToEvenAndRangeChecks) {
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfEven(2.4999), 2.0);
    // Rounding comes before the range check: 32767.4 lies above the largest 16-bit value but
    // rounds down to it.
    EXPECT_EQ(ToInt16(32767.4, "x"), 32767);
    EXPECT_EQ(ToInt16(-32768, "x"), -32768);
    EXPECT_THROW(ToInt16(32767.5, "x"), Failure);  // 32767.5 rounds to 32768
    EXPECT_THROW(ToInt16(-32769, "x"), Failure);
    // NaN is neither below the lower bound nor above the upper one, so a check written only as
    // those two comparisons would let it through.
    EXPECT_THROW(ToInt16(std::nan(""), "x"), Failure);
    // Caught by hand because EXPECT_THROW does not show the text, which must contain the caller's
    // name for the value.
    try {
        ToInt16(40000, "the number of cases");
        FAIL();
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("the number of cases"), std::string::npos);
        EXPECT_NE(f.Text().find("Overflow"), std::string::npos);
    }
}

// A table too large for the machine, or for 64 bits, is refused before it is made, with its
// name and figures in the message.
TEST(MemoryLimit, RefusesTablesPastTheMachineOr64Bits) {
    EXPECT_GT(PhysicalMemoryBytes(), 0u);
    EXPECT_NO_THROW(CheckTableSize("a small table", 1000, 4));
    EXPECT_NO_THROW(CheckTableSize("a table", 1u << 20, 4, 0));  // no memory limit given
    // The first row needs 3 * 2^20 * 4 = 12582912 bytes against a limit of 8388608. The second
    // needs 2^62 * 4 = 2^64 bytes, which would wrap to 0 in 64 bits, so it must be refused even
    // with limit 0. The third takes a quarter of the physical memory plus one entry, which passes
    // the limit on any machine.
    const struct {
        std::uint64_t count, itemBytes, limit;
        std::vector<std::string> said;
    } cases[] = {
        {3u << 20, 4, 8u << 20,
         {"Out of memory: the series matrix needs 12582912 bytes (0.01 GiB), more than the 8388608 bytes", "of memory"}},
        {std::uint64_t{1} << 62, 4, 0, {"the series matrix: 4611686018427387904 entries of 4 bytes do not fit 64 bits"}},
        {PhysicalMemoryBytes() / 4 + 1, 4, PhysicalMemoryBytes(), {"more than the " + std::to_string(PhysicalMemoryBytes())}},
    };
    for (const auto& c : cases) {
        try {
            CheckTableSize("the series matrix", c.count, c.itemBytes, c.limit);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // rows run.
            ADD_FAILURE() << c.count;
        } catch (const Failure& f) {
            for (const std::string& part : c.said) EXPECT_NE(f.Text().find(part), std::string::npos) << f.Text();
        }
    }
}

TEST(NumberText, ParsesPlainNumbersOnly) {
    EXPECT_EQ(ParseFloat("55.5"), 55.5f);
    EXPECT_EQ(ParseFloat("  -3 "), -3.0f);
    EXPECT_EQ(ParseFloat("+4"), 4.0f);
    EXPECT_EQ(ParseFloat(".5"), 0.5f);
    EXPECT_EQ(ParseFloat("1e2"), 100.0f);
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
    // "1e99" is well formed but exceeds the float range, so it is refused rather than turned into
    // infinity. The words "inf" and "nan" are refused too.
    for (const char* bad : {"", " ", "abc", "1,5", "inf", "nan", "12x", "1 2", "++1", "1e99"}) {
        EXPECT_FALSE(ParseFloat(bad).has_value()) << bad;
    }
    EXPECT_EQ(ParseWholeNumber("1990"), 1990);
    EXPECT_EQ(ParseWholeNumber(" -5"), -5);
    // The form decides, not the value: "1e3" equals a whole number but is still refused.
    for (const char* bad : {"", "1.5", "1e3", "x", "12 3"}) {
        EXPECT_FALSE(ParseWholeNumber(bad).has_value()) << bad;
    }
}

// One sign at most, in every parser: "+-55" is no number, not -55. Signs inside an exponent stay.
TEST(NumberText, AtMostOneLeadingSign) {
    for (const char* bad : {"+-55", "-+5", "--5", "++5", " + -5", "-", "+", "+-", "-+1e2"}) {
        EXPECT_FALSE(ParseFloat(bad).has_value()) << bad;
        EXPECT_FALSE(ParseDouble(bad).has_value()) << bad;
        EXPECT_FALSE(ParseWholeNumber(bad).has_value()) << bad;
    }
    struct Case {
        const char* text;
        double value;
    };
    // " -0 " compares equal to 0.0 because negative and positive zero are equal; the whole-number
    // parser gives plain 0.
    for (const Case& c : {Case{"-55", -55.0}, Case{"+55", 55.0}, Case{" -0 ", 0.0}, Case{"+7 ", 7.0}}) {
        EXPECT_EQ(ParseFloat(c.text), static_cast<float>(c.value)) << c.text;
        EXPECT_EQ(ParseDouble(c.text), c.value) << c.text;
        EXPECT_EQ(ParseWholeNumber(c.text), static_cast<std::int64_t>(c.value)) << c.text;
    }
    EXPECT_EQ(ParseDouble("-1e-2"), -0.01);
    EXPECT_EQ(ParseDouble("+1e+2"), 100.0);
}

// One shortest-text rule at each width: a float's text is its own shortest, not its double's.
TEST(NumberText, ShortestTextReadsBackAtItsOwnWidth) {
    const double inf = std::numeric_limits<double>::infinity();
    // Widening 0.1f to double gives a value whose shortest double text is 0.10000000149011612,
    // while as a float "0.1" is enough to read it back.
    const struct {
        double x;
        const char* asDouble;
        const char* asFloat;
    } cases[] = {
        {0.1, "0.1", "0.1"},          {static_cast<double>(0.1f), "0.10000000149011612", "0.1"},
        {54.321, "54.321", "54.321"}, {1e-7, "1e-07", "1e-07"},
        {1e30, "1e+30", "1e+30"},     {-0.0, "-0", "-0"},
        {3.0, "3", "3"},              {inf, "inf", "inf"},
        {-inf, "-inf", "-inf"},       {std::nan(""), "nan", "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestText(c.x), c.asDouble);
        EXPECT_EQ(ShortestFloatText(static_cast<float>(c.x)), c.asFloat);
        // Infinities and NaN are printed but not read back, since the parsers refuse those words.
        if (std::isfinite(c.x)) {
            EXPECT_EQ(ParseDouble(ShortestText(c.x)), c.x);
            EXPECT_EQ(ParseFloat(ShortestFloatText(static_cast<float>(c.x))), static_cast<float>(c.x));
        }
    }
}

// Each raise names its kind, so that callers act on the kind and never on the words.
TEST(FailureKinds, EachRaiseCarriesItsKind) {
    const struct {
        // Lambdas without captures convert to plain function pointers, so each row can hold its
        // own raising call.
        void (*raise)();
        FailureKind kind;
        const char* name;
        const char* textStart;
    } cases[] = {
        {[] { RaiseOverflow("x"); }, FailureKind::Arithmetic, "arithmetic", "Overflow: "},
        {[] { RaiseTypeMismatch("x"); }, FailureKind::Arithmetic, "arithmetic", "Type mismatch: "},
        {[] { RaiseDivisionByZero("x"); }, FailureKind::Arithmetic, "arithmetic", "Division by zero: "},
        {[] { RaiseFileError("x"); }, FailureKind::File, "file", "File error: "},
        {[] { RaiseOutOfMemory("x"); }, FailureKind::Memory, "memory", "Out of memory: "},
        {[] { RaiseCheck("T", "x"); }, FailureKind::Check, "check", "x"},
        {[] { RaiseInput("T", "x"); }, FailureKind::Input, "input", "x"},
        {[] { RaiseUsage("T", "x"); }, FailureKind::Usage, "usage", "x"},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const Failure& f) {
            EXPECT_EQ(f.Kind(), c.kind) << c.name;
            EXPECT_STREQ(FailureKindName(f.Kind()), c.name);
            // rfind from position 0 matches only at the start, so this is a prefix test. The last
            // three kinds expect "x" first, meaning that no heading is put before the caller's
            // words.
            EXPECT_EQ(f.Text().rfind(c.textStart, 0), 0u) << f.Text();
            // More words keep the kind and the title.
            const Failure more = f.Extended(" (record 3)");
            // Extended returns a new Failure; f itself keeps its text, which the last comparison
            // relies on.
            EXPECT_EQ(more.Kind(), c.kind);
            EXPECT_EQ(more.Title(), f.Title());
            EXPECT_EQ(more.Text(), f.Text() + " (record 3)");
        }
    }
}

TEST(Random, UniformDrawsInUnitInterval) {
    for (int i = 0; i < 10000; ++i) {
        const float u = NextUniform();
        ASSERT_GE(u, 0.0f);
        // The upper bound is exclusive. Rounding a value just below 1 to float can give exactly
        // 1.0f, which must not come out.
        ASSERT_LT(u, 1.0f);
    }
}

}  // namespace
}  // namespace serix
