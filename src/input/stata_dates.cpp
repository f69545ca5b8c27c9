// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/stata_dates.h"

#include <cmath>
#include <cstdint>

#include "platform/day_serial.h"

namespace serix {

namespace {

constexpr double kStataDayOffset = 21916;  // 1 January 1960
constexpr double kMsPerDay = 86400000.0;
// Beyond this a day serial is no whole float: years far outside any survey.
constexpr double kLargestDay = 16777216.0;

// Days (in the program's serials) that end with a leap second, as %tC counts them.
constexpr int kLeapSecondDays[][3] = {
    {1972, 6, 30},  {1972, 12, 31}, {1973, 12, 31}, {1974, 12, 31}, {1975, 12, 31}, {1976, 12, 31}, {1977, 12, 31},
    {1978, 12, 31}, {1979, 12, 31}, {1981, 6, 30},  {1982, 6, 30},  {1983, 6, 30},  {1985, 6, 30},  {1987, 12, 31},
    {1989, 12, 31}, {1990, 12, 31}, {1992, 6, 30},  {1993, 6, 30},  {1994, 6, 30},  {1995, 12, 31}, {1997, 6, 30},
    {1998, 12, 31}, {2005, 12, 31}, {2008, 12, 31}, {2012, 6, 30},  {2015, 6, 30},  {2016, 12, 31}};

// The %tC milliseconds at which day d (days since 1960) begins: every leap second before it adds one.
double LeapDayStart(double d) {
    // A leap second counts only for days after the one it ends. 30 June 1972 is day 4564 and
    // begins at 4564 * 86400000; day 4565 begins at 4565 * 86400000 + 1000.
    double leaps = 0;
    for (const auto& l : kLeapSecondDays)
        if (SerialFromDate(l[0], l[1], l[2]) - kStataDayOffset < d) ++leaps;
    return d * kMsPerDay + 1000.0 * leaps;
}

// Callers check the year first, because casting a double outside the range of int is undefined.
double FirstOfMonth(double year, int month) {
    return SerialFromDate(static_cast<int>(year), month, 1);
}

}  // namespace

// Only the letter after t decides, so %tcDDmonCCYY counts as %tc; its case matters. The minus sign
// is the left-justify flag, as in %-tc.
StataDateUnit StataDateUnitOf(std::string_view f) {
    if (!f.empty() && f.front() == '%') f.remove_prefix(1);
    if (!f.empty() && f.front() == '-') f.remove_prefix(1);
    if (f.size() < 2 || f.front() != 't') return StataDateUnit::Day;
    switch (f[1]) {
        case 'c': return StataDateUnit::Millisecond;
        case 'C': return StataDateUnit::LeapMillisecond;
        case 'w': return StataDateUnit::Week;
        case 'm': return StataDateUnit::Month;
        case 'q': return StataDateUnit::Quarter;
        case 'h': return StataDateUnit::HalfYear;
        case 'y': return StataDateUnit::Year;
        default: return StataDateUnit::Day;
    }
}

std::optional<double> StataPeriodStart(double x, StataDateUnit unit) {
    if (!std::isfinite(x)) return std::nullopt;
    // Periods count from 1960; far beyond any survey the year would not fit an int.
    auto yearOf = [](double y) { return std::fabs(y) <= 100000.0; };
    double day = 0;
    const double whole = std::floor(x);
    switch (unit) {
        case StataDateUnit::Day: day = x + kStataDayOffset; break;
        case StataDateUnit::Millisecond: day = std::floor(x / kMsPerDay) + kStataDayOffset; break;
        case StataDateUnit::LeapMillisecond: {
            // At very large magnitudes subtracting 1 no longer changes a double, and the loops
            // below might not end.
            if (!(std::fabs(x) <= kLargestDay * kMsPerDay)) return std::nullopt;
            // Leap seconds move day starts later, so plain division may name the next day too
            // early. For x = 394416000500 it gives 4565, which begins at 394416001000; the first
            // loop steps back to 4564, 30 June 1972.
            double d = std::floor(x / kMsPerDay);
            while (LeapDayStart(d) > x) --d;
            while (LeapDayStart(d + 1) <= x) ++d;
            day = d + kStataDayOffset;
            break;
        }
        case StataDateUnit::Week: {
            // Every year has 52 weeks counted from 1 January, so the last one runs longer. floor
            // also serves values before 1960: -1 gives 1959 and week 51, thus 1 January 1959 + 357
            // days, 24 December.
            const double year = 1960 + std::floor(whole / 52);
            if (!yearOf(year)) return std::nullopt;
            day = FirstOfMonth(year, 1) + 7 * (whole - 52 * std::floor(whole / 52));
            break;
        }
        case StataDateUnit::Month:
        case StataDateUnit::Quarter:
        case StataDateUnit::HalfYear: {
            const int perYear = unit == StataDateUnit::Month ? 12 : unit == StataDateUnit::Quarter ? 4 : 2;
            const double year = 1960 + std::floor(whole / perYear);
            if (!yearOf(year)) return std::nullopt;
            // The remainder is never negative: quarter -1 gives 1959 and period 3, so month 1 + 3
            // * 3, October.
            const int period = static_cast<int>(whole - perYear * std::floor(whole / perYear));
            day = FirstOfMonth(year, 1 + period * (12 / perYear));
            break;
        }
        case StataDateUnit::Year:
            if (!yearOf(whole)) return std::nullopt;
            day = FirstOfMonth(whole, 1);
            break;
    }
    // The year limit only keeps the cast to int valid; this one is tighter, about 45,900 years
    // either side of day 0.
    if (!(std::fabs(day) <= kLargestDay)) return std::nullopt;
    return day;
}

}  // namespace serix
