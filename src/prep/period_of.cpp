// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/period_of.h"

#include <cmath>
#include <cstdio>

#include "platform/day_serial.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/rounding.h"
#include "prep/prep_text.h"

namespace serix {

// Maps a date serial to a period number counted from the start of the run. PeriodOf checks the
// calendar's bounds, splits the day into year, month and quarter, and lets EccentricShift alter
// them if the setting asks for it. The scheme's rule then gives a float, which is rounded half to
// even. Numbers below 1 or above NumPeriods are returned as they are, so a caller that indexes by
// period has to test them first.
void EccentricShift(int& year, int& month, int& quarter) {
    if (month >= 10) {
        // November 2020 thus counts as January 2021.
        month = 1;
        year = year + 1;
        quarter = 1;
    }
}

int PeriodOf(const RunSettings& settings, float date) {
    // NaN fails the negated test too; the added 1 admits a time of day on the last day.
    if (!(date >= static_cast<float>(kFirstCalendarSerial) && date < static_cast<float>(kLastCalendarSerial) + 1.0f))
        RaiseOverflow("the date " + DateText(date) + " is outside the calendar (years " + IntText(kFirstCalendarYear) + " to " +
                      IntText(kLastCalendarYear) + ")");

    // The calendar date of the day the serial falls on (a fraction is a time of day).
    const CivilDate day = DateOfSerial(static_cast<std::int32_t>(std::floor(date)));
    int year = day.year;
    int month = day.month;
    int quarter = (month - 1) / 3 + 1;
    if (settings.EccentricCalendar) EccentricShift(year, month, quarter);

    float period = 0.0f;
    switch (settings.Scheme.rule) {
        case PeriodRule::Days:
            period = date - static_cast<float>(settings.BeginDate);
            period = period + 1.0f;
            break;
        case PeriodRule::PartsOfYear: {
            // Evaluated as the written float expression; for whole numbers it equals
            // (year - BeginYear) x PeriodsPerYear + part - BeginPeriod + 1.
            const float part = static_cast<float>(settings.Scheme.monthsPerPeriod == 1 ? month : quarter);
            // With 12 periods per year from March 2020, March 2021 gives head 12 - 2 = 10 and tail
            // 0 + 3, so period 13.
            const float head = settings.PeriodsPerYear - static_cast<float>(settings.BeginPeriod - 1);
            float tail = static_cast<float>(year - settings.BeginYear - 1) * settings.PeriodsPerYear;
            tail = tail + part;
            period = head + tail;
            break;
        }
        case PeriodRule::YearBlocks: {
            if (settings.YearsPerPeriod == 0.0f)
                RaiseDivisionByZero("the years per period are 0 when mapping the date " + DateText(date) +
                                    " to its period");
            // With blocks of 2 years from 2000, the year 2003 gives 1.5, cut to 1, so period 2.
            const float blocks = static_cast<float>(year - settings.BeginYear) / settings.YearsPerPeriod;
            period = std::trunc(blocks) + 1.0f;
            break;
        }
        case PeriodRule::IsoWeeks: {
            // Whole weeks from the range's first Monday; the calendar's range keeps this exact.
            const std::int64_t days = static_cast<std::int64_t>(std::floor(date)) - settings.BeginDate;
            // Rounds down for days before the start as well: -1 and -7 both give week -1 (period
            // 0), where plain division would put -1 into week 0.
            const std::int64_t weeks = days >= 0 ? days / 7 : -((-days + 6) / 7);
            period = static_cast<float>(weeks + 1);
            break;
        }
    }

    const double whole = RoundHalfEven(static_cast<double>(period));
    // Tested before the cast, which is undefined for a value outside int.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(period));
        RaiseOverflow("the period number " + std::string(buf) + " of the date " + DateText(date) +
                      " does not fit 32 bits");
    }
    return static_cast<int>(whole);
}

}  // namespace serix
