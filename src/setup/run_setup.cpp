// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/run_setup.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/day_serial.h"
#include "platform/failure.h"
#include "platform/iso_week.h"
#include "platform/count_limits.h"
#include "platform/number_text.h"
#include "setup/panel_entries.h"
#include "setup/period_labels.h"

namespace serix {

namespace {

// The entries that make one end of the range, as the user typed them.
std::string EntriesText(const RunSettings& s, bool beginning) {
    // Reads the settings, not the panel texts, so SetupRun must have stored the entries before it
    // calls this. The period and day appear when the scheme has such entries.
    const PeriodScheme& a = s.Scheme;
    const std::string side = beginning ? "Beginning " : "Ending ";
    std::string text = side + "Year " + IntText(beginning ? s.BeginYear : s.EndYear);
    if (a.partWord != nullptr) text += ", " + side + a.partWord + " " + IntText(beginning ? s.BeginPeriod : s.EndPeriod);
    if (a.dayField) text += ", " + side + "Day " + IntText(beginning ? s.BeginDay : s.EndDay);
    return text;
}

// Rounds towards minus infinity, where plain division rounds towards zero: FloorDiv(-1, 12) is -1,
// not 0, which puts month 0 in the year before.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// A range date must be a date of the entry years; nullopt stands for one far outside them.
std::int32_t CheckedRangeDate(std::optional<std::int32_t> serial, const std::string& entries) {
    // The empty case is tested first, so the comparisons read a real serial. The final dereference
    // relies on RaiseCheck not returning.
    if (!serial || *serial < SerialFromDate(kFirstEntryYear, 1, 1) || *serial > SerialFromDate(kLastEntryYear, 12, 31))
        RaiseCheck(kProgramName, "The date made from " + entries + " lies outside the years " +
                                     IntText(kFirstEntryYear) + " to " + IntText(kLastEntryYear) + ".");
    return *serial;
}

// The day serial of (year, month, day) with months and days out of range carried over.
std::int32_t RangeDate(int year, int month, int day, const std::string& entries) {
    // Month 14 of 2000 carries to 2001 and month 0 to 1999. A year outside the limits is refused
    // before it is converted to a serial; a day that carries the date over a limit is caught
    // afterwards by CheckedRangeDate.
    const int carriedYear = year + FloorDiv(month - 1, 12);
    if (carriedYear < kFirstEntryYear || carriedYear > kLastEntryYear) return CheckedRangeDate(std::nullopt, entries);
    return CheckedRangeDate(SerialFromDate(year, month, day), entries);
}

// The first or last day of an ISO week, weeks out of range carried over as months are.
std::int32_t WeekRangeDate(int year, int week, bool beginning, const std::string& entries) {
    // This wide limit just keeps extreme years out of the week arithmetic; the entry years
    // themselves are checked on the resulting date.
    if (year < 0 || year > 10000) return CheckedRangeDate(std::nullopt, entries);
    return CheckedRangeDate(IsoWeekMonday(year, week) + (beginning ? 0 : 6), entries);
}

}  // namespace

// Works in a fixed order: entries, range dates, starting values, number of periods, labels. Each
// step reads settings stored by the one before, so moving one can make it use values of an earlier
// run.
void SetupRun(RunState& st) {
    RunSettings& s = st.Settings;
    const PanelTexts& p = st.Panel;
    const PeriodScheme& a = s.Scheme;
    const bool weeks = a.rule == PeriodRule::IsoWeeks;
    // Weekly periods are exempt because their count comes from days; the others divide by a value
    // derived from MonthsPerPeriod further down.
    if (!weeks && s.MonthsPerPeriod < 1)
        RaiseCheck(kProgramName, "\"Number of Years\" must be a whole number of at least 1; the months per period are " +
                                     IntText(s.MonthsPerPeriod) + ".");
    if (s.EccentricCalendar && !a.eccentricApplies)
        RaiseCheck(kProgramName, std::string("The eccentric calendar moves dates of months and quarters; it does not "
                                             "apply to ") + a.name + " periods.");

    // The entries that the range is made of; each must hold a whole number.
    const int beginYear = ReadPanelEntry(p.BeginYear, "Beginning Year");
    const int endYear = ReadPanelEntry(p.EndYear, "Ending Year");
    // These start from the current settings, so a scheme without a period or day entry keeps the
    // values it had.
    int beginPeriod = s.BeginPeriod, endPeriod = s.EndPeriod;
    int beginDay = s.BeginDay, endDay = s.EndDay;
    if (a.partWord != nullptr) {
        beginPeriod = ReadPanelEntry(p.BeginPeriod, std::string("Beginning ") + a.partWord);
        endPeriod = ReadPanelEntry(p.EndPeriod, std::string("Ending ") + a.partWord);
    }
    if (a.dayField) {
        beginDay = ReadPanelEntry(p.BeginDay, "Beginning Day");
        endDay = ReadPanelEntry(p.EndDay, "Ending Day");
    }
    // Stored together after all entries have been read, so a bad entry ends the run with these six
    // settings still unchanged.
    s.BeginYear = beginYear;
    s.EndYear = endYear;
    s.BeginPeriod = beginPeriod;
    s.EndPeriod = endPeriod;
    s.BeginDay = beginDay;
    s.EndDay = endDay;

    // The range: annual and multi-year ranges keep the month and day of the data's first and
    // last date; quarterly ranges are whole quarters, weekly ranges whole weeks.
    const bool quarters = a.rule == PeriodRule::PartsOfYear && a.monthsPerPeriod == 3;
    if (quarters) {
        // Quarters 2 and 3 end in June and September with 30 days, quarters 1 and 4 in March and
        // December with 31.
        s.EndDay = (s.EndPeriod == 2 || s.EndPeriod == 3) ? 30 : 31;
        s.BeginDate = RangeDate(s.BeginYear, (s.BeginPeriod - 1) * 3 + 1, 1, EntriesText(s, true));
        s.EndDate = RangeDate(s.EndYear, (s.EndPeriod - 1) * 3 + 3, s.EndDay, EntriesText(s, false));
    } else if (weeks) {
        s.BeginDate = WeekRangeDate(s.BeginYear, s.BeginPeriod, true, EntriesText(s, true));
        s.EndDate = WeekRangeDate(s.EndYear, s.EndPeriod, false, EntriesText(s, false));
    } else {
        s.BeginDate = RangeDate(s.BeginYear, s.BeginPeriod, s.BeginDay, EntriesText(s, true));
        s.EndDate = RangeDate(s.EndYear, s.EndPeriod, s.EndDay, EntriesText(s, false));
    }
    if (s.EndDate < s.BeginDate)
        RaiseCheck(kProgramName, "The ending date " + IsoDateText(s.EndDate) + " (" + EntriesText(s, false) +
                                     ") is before the beginning date " + IsoDateText(s.BeginDate) + " (" +
                                     EntriesText(s, true) + ").");

    if (s.NumDimensions == 0) s.NumDimensions = 1;
    EstimationState& e = st.Est;
    e.StartCriterion = 0.001f;
    e.Criterion = 0.001f;
    e.Iteration = 0;
    e.StartConvergence = 99999.0f;
    e.PrevConvergence = 99999.0f;
    e.MetricMean = 0.0f;
    e.MetricSD = 1.0f;
    s.LabelDivisor = a.labelDivisor;
    s.CurrentDimension = 1;

    // Periods.
    long long periods = 0;
    if (weeks) {
        // The range runs from a Monday to a Sunday, so the division is exact: an end 13 days after
        // the beginning gives 14 / 7 = 2 weeks.
        periods = (static_cast<long long>(s.EndDate) - s.BeginDate + 1) / 7;
    } else {
        // Three months per period give 0.25 years per period and 4 periods per year.
        // FillPeriodLabels reads both values, so they must be set before it runs.
        s.YearsPerPeriod = static_cast<float>(s.MonthsPerPeriod) / 12.0f;
        s.PeriodsPerYear = 1.0f / s.YearsPerPeriod;
        const float quotient = static_cast<float>(s.EndYear - s.BeginYear) / s.YearsPerPeriod;
        const long long base = static_cast<long long>(std::trunc(quotient));
        if (a.rule == PeriodRule::YearBlocks) {
            // A block that the range merely enters counts too: 2000 to 2012 in blocks of 5 years
            // gives 12 / 5 = 2.4, cut to 2, plus 1, so 3 periods.
            periods = base + 1;
        } else if (quarters) {
            // Quarter 3 of 2000 to quarter 2 of 2002 gives 2 / 0.25 = 8, then 8 + 2 - 3 + 1 = 8
            // quarters.
            periods = base + s.EndPeriod - s.BeginPeriod + 1;
        } else if (a.rule == PeriodRule::PartsOfYear) {
            // Both end months count: March 2000 to February 2001 gives 12 + 2 - 3 + 1 = 12.
            periods = static_cast<long long>(s.EndYear - s.BeginYear) * 12 + s.EndPeriod - s.BeginPeriod + 1;
        } else {
            periods = static_cast<long long>(s.EndDate) - s.BeginDate + 1;
        }
    }
    const std::string range = IsoDateText(s.BeginDate) + " to " + IsoDateText(s.EndDate);
    // Compared while still 64 bits wide, so a long daily range is refused before the count is
    // narrowed to int.
    if (periods > kMaxCount)
        RaiseOverflow("the number of periods from " + range + " (" + IntText(periods) + ") is more than the " +
                      IntText(kMaxCount) + " a run can take");
    s.NumPeriods = static_cast<int>(periods);
    // The date order alone does not ensure a period: month 3 day 1 to month 2 day 40 of one year
    // is in order once the days carry over, yet counts 2 - 3 + 1 = 0 months.
    if (s.NumPeriods < 1)
        RaiseCheck(kProgramName, "The range from " + EntriesText(s, true) + " to " + EntriesText(s, false) +
                                     " (" + range + ") makes " + IntText(s.NumPeriods) +
                                     " periods; at least 1 is needed.");

    st.Ascii.AsciiRecordCount = st.Ascii.DataLineCount;

    // The labels need their room first, since FillPeriodLabels writes to 1..NumPeriods without
    // resizing.
    s.PeriodLabel.Redim(s.NumPeriods);
    st.UI->SetStatus("Reading Data");
    PumpEvents(*st.UI);
    FillPeriodLabels(s);
}

}  // namespace serix
