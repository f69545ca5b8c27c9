// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "platform/date_order.h"
#include "platform/date_text.h"
#include "platform/day_serial.h"

namespace serix {
namespace {

// Checks that date text becomes a day serial, that near misses are refused, and that the field
// order follows a locale format. Accepted rows take their expected value from SerialFromDate, and
// two literal serials then tie both functions to one fixed scale. The table tests pass the order
// themselves. The last test leaves it out and so depends on LC_TIME, which the whole process
// shares and which is put back at the end.
struct DateCase {
    const char* text;
    DateOrder order;
    int year, month, day;  // year 0: not a date
};

constexpr DateOrder MDY = DateOrder::MonthDayYear;
constexpr DateOrder DMY = DateOrder::DayMonthYear;
constexpr DateOrder YMD = DateOrder::YearMonthDay;

TEST(DateText, AcceptedForms) {
    const DateCase cases[] = {
        {"1/15/1990", MDY, 1990, 1, 15},
        {"01-15-1990", MDY, 1990, 1, 15},
        {"15/1/1990", DMY, 1990, 1, 15},
        {"15-01-1990", DMY, 1990, 1, 15},
        {"90/1/15", YMD, 1990, 1, 15},
        {"1990-01-15", MDY, 1990, 1, 15},  // four-digit first field: year-month-day in any order
        {"1990/1/15", DMY, 1990, 1, 15},
        {"1/15/90", MDY, 1990, 1, 15},
        {"1/15/30", MDY, 1930, 1, 15},  // 30..99: 19xx
        {"1/15/29", MDY, 2029, 1, 15},  // 00..29: 20xx
        {"1/15/00", MDY, 2000, 1, 15},
        {"1/15/5", MDY, 2005, 1, 15},
        {"1/15/990", MDY, 990, 1, 15},  // three digits: as given
        {"2/29/1992", MDY, 1992, 2, 29},
        {"2/29/2000", MDY, 2000, 2, 29},
        {"12/31/1999", MDY, 1999, 12, 31},
        {"  1/15/1990  ", MDY, 1990, 1, 15},
        {"1/15/1990 10:30", MDY, 1990, 1, 15},  // a time of day is dropped
        {"1/15/1990 23:59:59", MDY, 1990, 1, 15},
        {"1/15/1990 10:30:00.250", MDY, 1990, 1, 15},
        {"1/15/1990 10:30 PM", MDY, 1990, 1, 15},
        {"1/15/1990 10 am", MDY, 1990, 1, 15},
        {"1990-01-15T10:30:00", MDY, 1990, 1, 15},
        {"1990-01-15T10:30:00Z", MDY, 1990, 1, 15},
        // A UTC offset is dropped with the time: the day is the one written.
        {"1990-01-15 23:30:00-05:00", MDY, 1990, 1, 15},
        {"1990-01-15 00:00:00+01:00", MDY, 1990, 1, 15},
        {"1990-01-15T10:30:00.123456+0530", MDY, 1990, 1, 15},
        {"1990-01-15T10:30+01", MDY, 1990, 1, 15},
        {"1/15/1990 10:30 -08:00", MDY, 1990, 1, 15},
    };
    for (const DateCase& c : cases) {
        const auto got = ParseDateText(c.text, c.order);
        // An assertion, not an expectation: the next line dereferences the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, SerialFromDate(c.year, c.month, c.day)) << c.text;
    }
    // Literal serials that owe nothing to SerialFromDate. An equal shift in both functions would
    // pass the loop above but fail here.
    EXPECT_EQ(ParseDateText("1/1/1960", MDY), 21916);
    EXPECT_EQ(ParseDateText("2000-01-01", MDY), 36526);
}

TEST(DateText, RejectsWhatIsNotADate) {
    // Near misses under month-first order: 2/29/1900 fails because 1900 is no leap year, 1/15-1990
    // mixes separators, and "10" alone is no time without minutes or AM/PM.
    const char* const notDates[] = {
        "",          "Date",       "1/15",        "1/15/1990/3", "1/15-1990",    "13/1/1990",  "0/1/1990",
        "1/0/1990",  "1/32/1990",  "2/29/1990",   "2/29/1900",   "4/31/1990",    "a/15/1990",  "1/15/19x0",
        "+1/15/1990", "1/ 15/1990", "1.5/15/1990", "1/15/19900",  "001/15/1990",  "1/15/1990 x", "1/15/1990 25:00",
        "1/15/1990 10:5", "1/15/1990 13 PM", "1/15/1990 10", "1990-01-15T", "-1/15/1990", "1//1990",
        "1990-01-15 10+01:00", "1990-01-15 10:30+25:00", "1990-01-15 10:30+01:60", "1990-01-15 10:30+1",
        "1990-01-15 10:30+01:00:00", "1990-01-15 +01:00",
    };
    for (const char* t : notDates) EXPECT_FALSE(ParseDateText(t, MDY).has_value()) << t;
    // The order decides which field may exceed 12.
    EXPECT_FALSE(ParseDateText("15/1/1990", MDY).has_value());
    // Day first turns the 15 into a month, so the text is refused rather than read in another
    // order.
    EXPECT_FALSE(ParseDateText("1/15/1990", DMY).has_value());
    EXPECT_FALSE(ParseDateText("90/15/1", YMD).has_value());
}

TEST(DateText, OrderOfLocaleFormats) {
    struct Case {
        const char* format;
        DateOrder order;
    };
    // "%%d" is a literal percent sign and a "d", so that row starts at %m. %D and %F stand for
    // whole dates, and a format without date fields falls back to month first.
    const Case cases[] = {
        {"%m/%d/%y", MDY},  {"%m/%d/%Y", MDY},       {"%d.%m.%Y", DMY}, {"%d/%m/%y", DMY},
        {"%e %b %Y", DMY},  {"%Y-%m-%d", YMD},       {"%Y年%m月%d日", YMD}, {"%D", MDY},
        {"%F", YMD},        {"%Od/%Om/%Ey", DMY},    {"%%d %m/%d/%y", MDY}, {"", MDY},
        {"%H:%M", MDY},
    };
    for (const Case& c : cases) EXPECT_EQ(DateOrderOfFormat(c.format), c.order) << c.format;
}

TEST(DateText, CLocaleReadsMonthFirst) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
    EXPECT_EQ(SystemDateOrder(), MDY);
    // 3/4 is a valid date in either order, so the serial shows which was used: March 4, not April
    // 3.
    EXPECT_EQ(ParseDateText("3/4/1990"), SerialFromDate(1990, 3, 4));
    // The checks above are expectations, so a failed one still reaches this line and later tests
    // keep their locale.
    std::setlocale(LC_TIME, saved.c_str());
}

}  // namespace
}  // namespace serix
