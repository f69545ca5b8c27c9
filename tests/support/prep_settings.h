// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Run settings for the series-step tests, filled the way run setup leaves them for each
// aggregation (range, periods, labels), without going through the options panel.
#include <cmath>

#include "platform/day_serial.h"
#include "state/run_state.h"

namespace serix::testing {

// Builds settings for monthly, quarterly, yearly and daily runs from the ends of the range. Each
// builder sets the scheme, the range and the number of periods first and calls FillLabels last,
// because the labels are worked out from those fields. A label is the year alone when a period
// spans 12 months or more; otherwise it is the year plus the number within the year divided by
// LabelDivisor.
inline void FillLabels(RunSettings& s) {
    s.PeriodLabel.Redim(s.NumPeriods);
    if (s.MonthsPerPeriod < 12) {
        const int perYear = static_cast<int>(std::lround(s.PeriodsPerYear));
        int carry = 0;
        // carry goes up at each period numbered 1, so a range that starts there would be labelled
        // a year too late without the lower base. From month 11 of 1990 the labels run 1990.11,
        // 1990.12, 1991.01; from month 1 the base is 1989 and the first label 1990.01.
        const int baseYear = s.BeginPeriod == 1 ? s.BeginYear - 1 : s.BeginYear;
        for (int t = 1; t <= s.NumPeriods; ++t) {
            int v = (t - 1) % perYear + 1 + s.BeginPeriod - 1;
            v = (v - 1) % perYear + 1;
            if (v == 1) ++carry;
            s.PeriodLabel(t) = static_cast<float>(baseYear + carry) + static_cast<float>(v) / s.LabelDivisor;
        }
    } else {
        for (int t = 1; t <= s.NumPeriods; ++t)
            s.PeriodLabel(t) = static_cast<float>(s.BeginYear + std::lround((t - 1) * s.YearsPerPeriod));
    }
}

// Months beginMonth of beginYear to endMonth of endYear, from the first to the last day
// (endDay 0: the last day of endMonth; another value as run setup would build it).
inline RunSettings MonthlySettings(int beginYear, int beginMonth, int endYear, int endMonth, int endDay = 0) {
    RunSettings s;
    s.Scheme = SchemeOf(Aggregation::Monthly);
    s.MonthsPerPeriod = 1;
    s.YearsPerPeriod = 1.0f / 12.0f;
    s.PeriodsPerYear = 12.0f;
    s.BeginYear = beginYear;
    s.EndYear = endYear;
    s.BeginPeriod = beginMonth;
    s.EndPeriod = endMonth;
    s.BeginDate = SerialFromDate(beginYear, beginMonth, 1);
    // Day 0 of the month after endMonth stands for the last day of endMonth, whatever its length.
    s.EndDate = endDay == 0 ? SerialFromDate(endYear, endMonth + 1, 0) : SerialFromDate(endYear, endMonth, endDay);
    s.NumPeriods = (endYear - beginYear) * 12 + endMonth - beginMonth + 1;
    s.LabelDivisor = 100.0f;
    FillLabels(s);
    return s;
}

inline RunSettings QuarterlySettings(int beginYear, int beginQuarter, int endYear, int endQuarter) {
    RunSettings s;
    s.Scheme = SchemeOf(Aggregation::Quarterly);
    s.MonthsPerPeriod = 3;
    s.YearsPerPeriod = 0.25f;
    s.PeriodsPerYear = 4.0f;
    s.BeginYear = beginYear;
    s.EndYear = endYear;
    s.BeginPeriod = beginQuarter;
    s.EndPeriod = endQuarter;
    s.BeginDate = SerialFromDate(beginYear, (beginQuarter - 1) * 3 + 1, 1);
    // Quarters 2 and 3 end in June and September, with 30 days; the others end in March and
    // December, with 31.
    s.EndDate = SerialFromDate(endYear, (endQuarter - 1) * 3 + 3, endQuarter == 2 || endQuarter == 3 ? 30 : 31);
    s.NumPeriods = 4 * (endYear - beginYear) + endQuarter - beginQuarter + 1;
    s.LabelDivisor = 10.0f;
    FillLabels(s);
    return s;
}

// Whole years (yearsPerPeriod 1, code "A") or blocks of several years (code "O").
inline RunSettings YearlySettings(int beginYear, int endYear, int yearsPerPeriod = 1) {
    RunSettings s;
    s.Scheme = SchemeOf(yearsPerPeriod == 1 ? Aggregation::Annual : Aggregation::MultiYear);
    s.NumYears = yearsPerPeriod == 1 ? 0 : yearsPerPeriod;
    s.MonthsPerPeriod = 12 * yearsPerPeriod;
    s.YearsPerPeriod = static_cast<float>(yearsPerPeriod);
    s.PeriodsPerYear = 1.0f / s.YearsPerPeriod;
    s.BeginYear = beginYear;
    s.EndYear = endYear;
    s.BeginPeriod = 1;
    s.EndPeriod = 12;
    s.BeginDate = SerialFromDate(beginYear, 1, 1);
    s.EndDate = SerialFromDate(endYear, 12, 31);
    // A last block that the range leaves incomplete still counts: 1990 to 1999 in blocks of 4
    // gives 9 / 4 = 2.25, cut to 2, plus 1 = 3 periods.
    s.NumPeriods = static_cast<int>(std::trunc(static_cast<float>(endYear - beginYear) / s.YearsPerPeriod)) + 1;
    FillLabels(s);
    return s;
}

inline RunSettings DailySettings(std::int32_t beginDate, std::int32_t endDate) {
    RunSettings s;
    s.Scheme = SchemeOf(Aggregation::Daily);
    s.MonthsPerPeriod = 1;
    s.YearsPerPeriod = 1.0f / 12.0f;
    s.PeriodsPerYear = 12.0f;
    s.BeginYear = YearOf(beginDate);
    s.EndYear = YearOf(endDate);
    s.BeginPeriod = MonthOf(beginDate);
    s.EndPeriod = MonthOf(endDate);
    s.BeginDate = beginDate;
    s.EndDate = endDate;
    // Periods are days here, both ends included, while BeginPeriod and EndPeriod hold months.
    s.NumPeriods = endDate - beginDate + 1;
    FillLabels(s);
    return s;
}

}  // namespace serix::testing
