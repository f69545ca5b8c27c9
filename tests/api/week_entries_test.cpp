// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/week_entries.h"

#include <gtest/gtest.h>

#include "support/failure_of.h"

namespace serix {
namespace {

using testing::FailureOf;
using Fields = std::vector<std::string>;

// Checks how PanelDateFields turns the parts of a typed range end into the fields of the period
// panel. Under the weekly scheme, a year with a week, a full date or a bare year becomes a year
// and a week, while the other schemes get their fields back unchanged. A date that is not in the
// calendar ends in a Failure quoting it.
TEST(WeekEntries, EveryFormBecomesTheYearAndWeekBoxes) {
    struct Case {
        Fields given;
        bool beginning;
        Fields panel;
    };
    // A typed week keeps its digits, so W07 gives 07, while a computed week has no leading zero.
    // Week 1 of 2016 starts on Monday 4 January; 17 February is 44 days later, six full weeks and
    // two days, hence week 7. A bare year becomes week 1 as a beginning and the year's last week
    // as an end.
    const Case cases[] = {
        {{"2016", "W07"}, true, {"2016", "07"}},
        {{"2016", "w7"}, false, {"2016", "7"}},
        {{"2016", "26"}, false, {"2016", "26"}},
        {{"2016", "02", "17"}, true, {"2016", "7"}},
        {{"2016", "1", "3"}, true, {"2015", "53"}},   // a Sunday of the previous ISO year's last week
        {{"2018", "12", "31"}, false, {"2019", "1"}},  // a Monday of the next ISO year's first week
        {{"2016"}, true, {"2016", "1"}},
        {{"2016"}, false, {"2016", "52"}},
        {{"2015"}, false, {"2015", "53"}},
        {{"2016", ""}, true, {"2016", ""}},  // an empty field keeps the panel's value
        {{"soon"}, true, {"soon"}},          // left for the panel's own check
        {{}, true, {}},
    };
    const PeriodScheme& weekly = SchemeOf(Aggregation::Weekly);
    for (const Case& c : cases) EXPECT_EQ(PanelDateFields(weekly, c.given, c.beginning), c.panel) << c.given[0];
}

TEST(WeekEntries, OtherSchemesKeepTheirFields) {
    const Fields given = {"2016", "2", "17"};
    // The fields are not cut down either: the annual scheme also gets all three back.
    for (Aggregation a : {Aggregation::Daily, Aggregation::Monthly, Aggregation::Annual})
        EXPECT_EQ(PanelDateFields(SchemeOf(a), given, true), given);
    EXPECT_EQ(PanelDateFields(SchemeOf(Aggregation::Monthly), {"2016"}, false), Fields({"2016"}));
}

TEST(WeekEntries, ADateThatIsNoDayOfTheCalendarIsRefused) {
    const PeriodScheme& weekly = SchemeOf(Aggregation::Weekly);
    for (const Fields& f : {Fields{"2016", "2", "30"}, Fields{"2016", "13", "1"}, Fields{"0", "1", "1"},
                            Fields{"2016", "x", "1"}}) {
        // Passing false for the beginning is what makes the message speak of the end of the range.
        const Failure e = FailureOf([&] { PanelDateFields(weekly, f, false); }, f[1]);
        EXPECT_NE(e.Text().find("The end of the weekly range \"" + f[0] + "-" + f[1] + "-" + f[2] + "\" is no date"),
                  std::string::npos)
            << e.Text();
    }
}

}  // namespace
}  // namespace serix
