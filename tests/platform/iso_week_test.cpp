// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/iso_week.h"

#include <gtest/gtest.h>

#include "platform/day_serial.h"
#include "platform/period_scheme.h"

namespace serix {
namespace {

// Known dates around the year ends, where the ISO year and the calendar year part.
TEST(IsoWeek, WeeksOfKnownDates) {
    struct Case {
        int y, m, d;
        int isoYear, week;
    };
    const Case cases[] = {
        {2015, 12, 31, 2015, 53}, {2016, 1, 3, 2015, 53}, {2016, 1, 4, 2016, 1},  {2018, 12, 31, 2019, 1},
        {2016, 2, 17, 2016, 7},   {2016, 6, 30, 2016, 26}, {2020, 12, 31, 2020, 53}, {2021, 1, 1, 2020, 53},
        {2008, 12, 29, 2009, 1},  {2010, 1, 3, 2009, 53},  {1899, 12, 30, 1899, 52}, {2000, 1, 1, 1999, 52},
    };
    for (const Case& c : cases) {
        const IsoWeek w = IsoWeekOf(SerialFromDate(c.y, c.m, c.d));
        EXPECT_EQ(w.year, c.isoYear) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(w.week, c.week) << c.y << "-" << c.m << "-" << c.d;
    }
}

// Every day of 1990-2030: the Monday of its week is a Monday at most 6 days before it, and the
// year's week count agrees with the weeks that occur.
TEST(IsoWeek, MondaysAndWeekCountsAgreeWithTheDays) {
    int lastWeekOf[2040] = {};
    for (std::int32_t day = SerialFromDate(1990, 1, 1); day <= SerialFromDate(2030, 12, 31); ++day) {
        const IsoWeek w = IsoWeekOf(day);
        const std::int32_t monday = IsoWeekMonday(w.year, w.week);
        ASSERT_LE(monday, day);
        ASSERT_GT(monday + 7, day);
        ASSERT_EQ(IsoWeekOf(monday).week, w.week);
        if (w.week > lastWeekOf[w.year]) lastWeekOf[w.year] = w.week;
    }
    for (int y = 1991; y <= 2029; ++y) EXPECT_EQ(IsoWeeksInYear(y), lastWeekOf[y]) << y;
    // Week 0 and week 54 carry into the neighbouring years, as months do.
    EXPECT_EQ(IsoWeekMonday(2016, 0), IsoWeekMonday(2015, 53));
    EXPECT_EQ(IsoWeekMonday(2015, 54), IsoWeekMonday(2016, 1));
}

TEST(IsoWeek, TextHasTheIsoForm) {
    EXPECT_EQ(IsoWeekText({2016, 7}), "2016-W07");
    EXPECT_EQ(IsoWeekText({2015, 53}), "2015-W53");
}

// The scheme table answers by name and by code, each row once.
TEST(PeriodScheme, EveryRowByNameAndCode) {
    for (Aggregation a : {Aggregation::Daily, Aggregation::Weekly, Aggregation::Monthly, Aggregation::Quarterly,
                          Aggregation::Annual, Aggregation::MultiYear}) {
        const PeriodScheme& s = SchemeOf(a);
        EXPECT_EQ(s.choice, a);
        EXPECT_EQ(AggregationNamed(s.name), a) << s.name;
        EXPECT_EQ(AggregationCoded(s.code), a) << s.code;
    }
    EXPECT_EQ(AggregationChoicesText(), "daily, weekly, monthly, quarterly, annual or years");
    EXPECT_FALSE(AggregationNamed("W").has_value());
    EXPECT_FALSE(AggregationCoded("weekly").has_value());
}

}  // namespace
}  // namespace serix
