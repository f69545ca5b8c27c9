// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/day_serial.h"
#include "platform/failure.h"
#include "prep/period_of.h"
#include "support/prep_settings.h"

namespace serix {
namespace {

using testing::DailySettings;
using testing::MonthlySettings;
using testing::QuarterlySettings;
using testing::YearlySettings;

// Checks how a date, given as a day serial, becomes a 1-based period number under monthly,
// quarterly, yearly, multi-year and daily settings. A table test builds settings per row, sets the
// eccentric flag, converts the date and compares the period. Further tests pin the rounding of
// fractional days, the month shift behind the eccentric rows, and the failures for numbers that
// cannot be formed. The expected numbers are not held to the settings' range: 0 and values past
// the last period are valid answers here.
struct PeriodCase {
    const char* what;
    RunSettings settings;
    int year, month, day;
    int expected;
    bool eccentric = false;
};

TEST(PeriodOf, MapsDatesUnderEveryAggregation) {
    // Periods count from the begin date as 1. February 1991 from January 1990 is 12 + 2 - 1 + 1 =
    // 14; quarter 1 of 1991 from quarter 3 of 1990 is 4 + 1 - 3 + 1 = 3. In blocks of 4 years,
    // 2000 is 10 / 4 = 2, plus 1. Eccentric November 1990 counts as quarter 1 of 1991: 4 + 1 - 1 +
    // 1 = 5.
    const std::vector<PeriodCase> cases = {
        {"M first month", MonthlySettings(1990, 1, 1991, 12), 1990, 1, 15, 1},
        {"M next year", MonthlySettings(1990, 1, 1991, 12), 1991, 2, 3, 14},
        {"M begin in March", MonthlySettings(1990, 3, 1991, 12), 1990, 3, 1, 1},
        {"M begin in March, next January", MonthlySettings(1990, 3, 1991, 12), 1991, 1, 31, 11},
        {"Q begin in quarter 3", QuarterlySettings(1990, 3, 1992, 2), 1990, 7, 1, 1},
        {"Q last day of quarter 4", QuarterlySettings(1990, 3, 1992, 2), 1990, 12, 31, 2},
        {"Q next year", QuarterlySettings(1990, 3, 1992, 2), 1991, 1, 1, 3},
        {"A first day of 1995", YearlySettings(1990, 2000), 1995, 1, 1, 6},
        {"A last day of 1995", YearlySettings(1990, 2000), 1995, 12, 31, 6},
        {"O 4 years, 1993", YearlySettings(1990, 2000, 4), 1993, 6, 30, 1},
        {"O 4 years, 1994", YearlySettings(1990, 2000, 4), 1994, 1, 1, 2},
        {"O 4 years, 2000", YearlySettings(1990, 2000, 4), 2000, 12, 31, 3},
        // Truncation toward zero, not flooring: -2 / 4 gives 0, so period 1.
        {"O before the begin year", YearlySettings(1990, 2000, 4), 1988, 5, 1, 1},
        {"D first day", DailySettings(SerialFromDate(1990, 1, 1), SerialFromDate(1990, 3, 31)), 1990, 1, 1, 1},
        {"D 31 January", DailySettings(SerialFromDate(1990, 1, 1), SerialFromDate(1990, 3, 31)), 1990, 1, 31, 31},
        {"D day before the range", DailySettings(SerialFromDate(1990, 1, 1), SerialFromDate(1990, 3, 31)), 1989, 12,
         31, 0},
        // Eccentric calendar: October to December count with January of the next year.
        {"ecc Q November", QuarterlySettings(1990, 1, 1991, 4), 1990, 11, 15, 5, true},
        {"ecc Q September", QuarterlySettings(1990, 1, 1991, 4), 1990, 9, 15, 3, true},
        {"ecc Q October 1", QuarterlySettings(1990, 1, 1991, 4), 1990, 10, 1, 5, true},
        {"ecc A November", YearlySettings(1990, 2000), 1990, 11, 15, 2, true},
        {"ecc A September", YearlySettings(1990, 2000), 1990, 9, 30, 1, true},
        {"ecc M October", MonthlySettings(1990, 1, 1991, 12), 1990, 10, 5, 13, true},
        {"ecc M December", MonthlySettings(1990, 1, 1991, 12), 1990, 12, 31, 13, true},
        {"ecc M September", MonthlySettings(1990, 1, 1991, 12), 1990, 9, 30, 9, true},
        // "O": the shift changes the period only where the next year starts a new block.
        {"ecc O November 1993", YearlySettings(1990, 2000, 4), 1993, 11, 1, 2, true},
        {"ecc O November 1992", YearlySettings(1990, 2000, 4), 1992, 11, 1, 1, true},
        {"ecc D unaffected",
         DailySettings(SerialFromDate(1990, 1, 1), SerialFromDate(1990, 12, 31)), 1990, 11, 15, 319, true},
        // At the end of the range the last October to December fall one past the last period.
        {"ecc Q range end", QuarterlySettings(1990, 1, 1991, 4), 1991, 12, 1, 9, true},
        {"ecc M range end", MonthlySettings(1990, 1, 1991, 12), 1991, 11, 1, 25, true},
        {"ecc A range end", YearlySettings(1990, 2000), 2000, 10, 1, 12, true},
    };
    for (const PeriodCase& c : cases) {
        RunSettings settings = c.settings;
        // Set on a copy because the table is const; the row's flag overrides whatever the settings
        // helper left there.
        settings.EccentricCalendar = c.eccentric;
        const float date = static_cast<float>(SerialFromDate(c.year, c.month, c.day));
        EXPECT_EQ(PeriodOf(settings, date), c.expected) << c.what;
    }
}

TEST(PeriodOf, DailyFractionsRoundHalfToEven) {
    const RunSettings s = DailySettings(SerialFromDate(1990, 1, 1), SerialFromDate(1990, 3, 31));
    // Halves and quarters added to this stay exact in a float only while the serial is below
    // 4,194,304; beyond that the ties below would vanish.
    const float begin = static_cast<float>(s.BeginDate);
    EXPECT_EQ(PeriodOf(s, begin + 0.5f), 2);   // 1.5 -> 2
    // The deciding case: rounding half up would give 3 here, while it agrees with half to even on
    // the other three lines.
    EXPECT_EQ(PeriodOf(s, begin + 1.5f), 2);   // 2.5 -> 2
    EXPECT_EQ(PeriodOf(s, begin + 2.5f), 4);   // 3.5 -> 4
    EXPECT_EQ(PeriodOf(s, begin + 0.25f), 1);  // 1.25 -> 1
}

TEST(EccentricShift, MovesOnlyTheLastThreeMonths) {
    struct Case {
        int year, month, quarter;
        int ey, em, eq;
    };
    // October and December bound the months that move; September and January lie just outside them
    // and must come back unchanged.
    const Case cases[] = {
        {1990, 10, 4, 1991, 1, 1}, {1990, 12, 4, 1991, 1, 1}, {1990, 9, 3, 1990, 9, 3}, {1990, 1, 1, 1990, 1, 1}};
    for (const Case& c : cases) {
        // EccentricShift writes its results into its arguments, so it gets copies and the row
        // keeps its inputs for the comparison.
        int y = c.year, m = c.month, q = c.quarter;
        EccentricShift(y, m, q);
        EXPECT_EQ(y, c.ey) << c.month;
        EXPECT_EQ(m, c.em) << c.month;
        EXPECT_EQ(q, c.eq) << c.month;
    }
}

TEST(PeriodOf, FailsOnPeriodsAndDatesThatDoNotFit) {
    // The range has 31 days, yet the periods expected below lie far past it: PeriodOf does not
    // clamp to the range.
    const RunSettings daily = DailySettings(SerialFromDate(1900, 1, 1), SerialFromDate(1900, 1, 31));
    // Past 16 bits the number is still a period: 40000 and 2,000,000 days after the beginning.
    EXPECT_EQ(PeriodOf(daily, static_cast<float>(daily.BeginDate + 40000)), 40001);
    EXPECT_EQ(PeriodOf(daily, static_cast<float>(daily.BeginDate + 2000000)), 2000001);
    // Years counted from a beginning far before the calendar: a period number beyond 32 bits.
    RunSettings monthly = MonthlySettings(1990, 1, 1991, 12);
    // 1990 is 200,001,990 years on, times 12 months gives 2,400,023,880, above the 32-bit limit of
    // 2,147,483,647.
    monthly.BeginYear = -200000000;
    try {
        PeriodOf(monthly, static_cast<float>(SerialFromDate(1990, 1, 1)));
        // Reached only if nothing was thrown; FAIL also leaves the test, so the checks further
        // down do not run.
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("Overflow"), std::string::npos) << f.Text();
        EXPECT_NE(f.Text().find("does not fit 32 bits"), std::string::npos) << f.Text();
    }
    EXPECT_THROW(PeriodOf(daily, 1e9f), Failure);  // outside the calendar

    RunSettings blocks = YearlySettings(1990, 2000, 4);
    // Set after the helper has built valid blocks of 4 years. A float division by 0 raises no C++
    // exception by itself, so the failure has to be thrown explicitly.
    blocks.YearsPerPeriod = 0.0f;  // no number of years given
    try {
        PeriodOf(blocks, static_cast<float>(SerialFromDate(1991, 1, 1)));
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("Division by zero"), std::string::npos) << f.Text();
    }
}

}  // namespace
}  // namespace serix
