// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Day serials: whole days counted from 30 December 1899 (day 0).
#include <cstdint>

namespace serix {

// The calendar's range: day serials of 1 January 100 and 31 December 9999.
inline constexpr int kFirstCalendarYear = 100, kLastCalendarYear = 9999;
inline constexpr std::int32_t kFirstCalendarSerial = -657434;
inline constexpr std::int32_t kLastCalendarSerial = 2958465;
// The years a range's beginning or end may be entered in (a range may reach before the calendar's
// first day, where no reading can lie).
inline constexpr int kFirstEntryYear = 1, kLastEntryYear = 9999;

struct CivilDate {
    int year;
    int month;  // 1..12
    int day;    // 1..31
};

// The serial of (year, month, day), normalised as the platform's date construction does: a month
// outside 1..12 moves into the following or previous years (13 is January of the next year, 0 is
// December of the previous one), a day outside the month into the following or previous months
// (0 is the last day of the previous month, 40 of January is 9 February).
std::int32_t SerialFromDate(int year, int month, int day);

CivilDate DateOfSerial(std::int32_t serial);

inline int YearOf(std::int32_t serial) { return DateOfSerial(serial).year; }
inline int MonthOf(std::int32_t serial) { return DateOfSerial(serial).month; }
inline int DayOf(std::int32_t serial) { return DateOfSerial(serial).day; }

}  // namespace serix

#include <string>

namespace serix {

// The serial written as YYYY-MM-DD (the fixed short-date form of daily output lines).
std::string IsoDateText(std::int32_t serial);

}  // namespace serix
