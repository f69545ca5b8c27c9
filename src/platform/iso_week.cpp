// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/iso_week.h"

#include <cstdio>

#include "platform/day_serial.h"

namespace serix {

namespace {

// 0 for Monday .. 6 for Sunday; day 0 (30 December 1899) was a Saturday.
int WeekdayOf(std::int32_t serial) {
    const int r = static_cast<int>((static_cast<std::int64_t>(serial) + 5) % 7);
    return r < 0 ? r + 7 : r;
}

}  // namespace

IsoWeek IsoWeekOf(std::int32_t serial) {
    // A week belongs to the year of its Thursday.
    const std::int32_t thursday = serial - WeekdayOf(serial) + 3;
    const int year = YearOf(thursday);
    return {year, (thursday - SerialFromDate(year, 1, 1)) / 7 + 1};
}

std::int32_t IsoWeekMonday(int year, int week) {
    // 4 January is always in week 1.
    const std::int32_t fourth = SerialFromDate(year, 1, 4);
    return fourth - WeekdayOf(fourth) + 7 * (week - 1);
}

int IsoWeeksInYear(int year) { return IsoWeekOf(SerialFromDate(year, 12, 28)).week; }

std::string IsoWeekText(const IsoWeek& w) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-W%02d", w.year, w.week);
    return buf;
}

}  // namespace serix
