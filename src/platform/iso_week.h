// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ISO 8601 weeks over day serials: Monday to Sunday, week 1 the week that holds the year's first
// Thursday, so the days around New Year may belong to the neighbouring week-numbering year.
#include <cstdint>
#include <string>

namespace serix {

struct IsoWeek {
    int year;  // the week-numbering year, which may differ from the calendar year near New Year
    int week;  // 1..53
};

IsoWeek IsoWeekOf(std::int32_t serial);

// The Monday of week `week` of ISO year `year`; a week outside 1..53 counts on from week 1, as a
// month outside 1..12 carries into the neighbouring years.
std::int32_t IsoWeekMonday(int year, int week);

// 52 or 53.
int IsoWeeksInYear(int year);

// "2016-W07".
std::string IsoWeekText(const IsoWeek& w);

}  // namespace serix
