// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/period_labels.h"

#include "platform/iso_week.h"
#include "platform/rounding.h"

namespace serix {

void FillPeriodLabels(RunSettings& s) {
    if (s.Scheme.rule == PeriodRule::IsoWeeks) {
        // ISO year + week / 100, from the Monday of each week of the range.
        for (int t = 1; t <= s.NumPeriods; ++t) {
            const IsoWeek w = IsoWeekOf(s.BeginDate + 7 * (t - 1));
            s.PeriodLabel(t) = static_cast<float>(w.year) + static_cast<float>(w.week) / s.LabelDivisor;
        }
    } else if (s.MonthsPerPeriod < 12) {
        // Sub-periods of a year count round from BeginPeriod; the year advances at sub-period 1.
        // Daily periods take the same rule with 12 sub-periods and divisor 1.
        const int perYear = static_cast<int>(RoundHalfEven(s.PeriodsPerYear));
        int carry = 0;
        const int baseYear = s.BeginPeriod == 1 ? s.BeginYear - 1 : s.BeginYear;
        for (int t = 1; t <= s.NumPeriods; ++t) {
            const int step = (t - 1) % perYear + 1;
            int v = step + s.BeginPeriod - 1;
            v = (v - 1) % perYear + 1;  // truncating remainder, as the label rule has it
            if (v == 1) ++carry;
            const float fraction = static_cast<float>(v) / s.LabelDivisor;
            s.PeriodLabel(t) = static_cast<float>(baseYear + carry) + fraction;
        }
    } else {
        for (int t = 1; t <= s.NumPeriods; ++t) {
            const float span = static_cast<float>(t - 1) * s.YearsPerPeriod;
            s.PeriodLabel(t) = static_cast<float>(s.BeginYear + static_cast<int>(RoundHalfEven(span)));
        }
    }
}

}  // namespace serix
