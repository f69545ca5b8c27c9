// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/week_entries.h"

#include <cstdint>
#include <optional>

#include "platform/day_serial.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/iso_week.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// Turns the fields of one end of a weekly range into a year and a week, both as text.
// PanelDateFields chooses the reading by the number of fields: three are a calendar date, resolved
// by WeekOfDateEntry, two are a year and a week, and one is a year alone. A bad date is refused
// here, while the shorter forms pass unreadable text on. YearOfText gives no value for a text that
// is no whole number or a year outside the entry limits.
std::optional<int> YearOfText(const std::string& text) {
    const std::optional<std::int64_t> n = ParseWholeNumber(text);
    if (!n || *n < kFirstEntryYear || *n > kLastEntryYear) return std::nullopt;
    return static_cast<int>(*n);
}

std::string EntryText(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? "" : "-") + fields[i];
    return EchoText(text);
}

// The ISO week of a year-month-day entry, which must name a day of the calendar.
IsoWeek WeekOfDateEntry(const std::vector<std::string>& fields, bool beginning) {
    const std::optional<int> year = YearOfText(fields[0]);
    const std::optional<std::int64_t> month = ParseWholeNumber(fields[1]);
    const std::optional<std::int64_t> day = ParseWholeNumber(fields[2]);
    if (year && month && day && *month >= 1 && *month <= 12 && *day >= 1 && *day <= 31) {
        const std::int32_t serial = SerialFromDate(*year, static_cast<int>(*month), static_cast<int>(*day));
        // Day 31 passes the range check in every month, so the serial is turned back into a date:
        // a month other than 2 for 2016-02-30 shows that February has no such day.
        if (DateOfSerial(serial).month == *month) return IsoWeekOf(serial);
    }
    RaiseCheck(kProgramName, std::string("The ") + (beginning ? "beginning" : "end") + " of the weekly range \"" +
                                 EntryText(fields) + "\" is no date of the years " + IntText(kFirstEntryYear) + " to " +
                                 IntText(kLastEntryYear) + "; give a week as "
                                 "2016-W07 or 2016-7, a date as 2016-02-17, or a year.");
}

}  // namespace

std::vector<std::string> PanelDateFields(const PeriodScheme& scheme, const std::vector<std::string>& fields,
                                         bool beginning) {
    if (scheme.rule != PeriodRule::IsoWeeks || fields.empty()) return fields;
    if (fields.size() == 3) {
        const IsoWeek w = WeekOfDateEntry(fields, beginning);
        // The year is that of the ISO week, which can differ from the date's own: 2016-01-01 gives
        // 2015 and 53.
        return {IntText(w.year), IntText(w.week)};
    }
    if (fields.size() == 2) {
        std::string week = fields[1];
        if (!week.empty() && (week[0] == 'W' || week[0] == 'w')) week.erase(0, 1);
        return {fields[0], week};
    }
    // A year alone is the whole ISO year; a text that is no year is left for the panel's check.
    const std::optional<int> year = YearOfText(fields[0]);
    if (!year) return fields;
    // At the end, 2015 gives week 53 and 2016 gives week 52.
    return {fields[0], IntText(beginning ? 1 : IsoWeeksInYear(*year))};
}

}  // namespace serix
