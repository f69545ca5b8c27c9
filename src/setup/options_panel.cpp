// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/options_panel.h"

#include <cstdint>
#include <optional>

#include "platform/day_serial.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/iso_week.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

// Run setup divides by the years per period, so the answer must be at least 1.
int AskNumberOfYears(RunState& st) {
    // A cancelled box and an answer that is no whole number both leave years empty; answer itself
    // is kept to tell the two apart in the message.
    const std::optional<std::string> answer = st.UI->Ask({PromptKind::NumberOfYears, "Number of Years", kProgramName, "", ""});
    const std::optional<std::int64_t> years = answer ? ParseWholeNumber(*answer) : std::nullopt;
    if (!years || *years < 1) {
        const std::string typed = answer ? "the answer was \"" + EchoText(*answer) + "\"" : "the box was cancelled";
        RaiseCheck(kProgramName, "\"Number of Years\" must be a whole number of at least 1; " + typed + ".");
    }
    return ToInt16(static_cast<double>(*years), "\"Number of Years\" " + IntText(*years));
}

// The month or quarter of a month.
int PartOfMonth(int month, int monthsPerPart) { return (month - 1) / monthsPerPart + 1; }

}  // namespace

// The scheme and MonthsPerPeriod must be settled before BeginEnd, which reads both to decide how
// the dates are split and which fields are filled.
void SelectAggregation(RunState& st, Aggregation choice) {
    RunSettings& s = st.Settings;
    st.UI->SetStatus("Select Extraction Options");
    s.Scheme = SchemeOf(choice);
    s.MonthsPerPeriod = s.Scheme.monthsPerPeriod;
    if (s.Scheme.asksYears) {
        s.NumYears = AskNumberOfYears(st);
        // The product is formed as a double and then narrowed, so it cannot wrap before the range
        // check: 5 years give 60 months, and 2730 years (32760 months) are the most that fit 16
        // bits.
        s.MonthsPerPeriod = ToInt16(static_cast<double>(s.NumYears) * 12.0,
                                    "12 months x \"Number of Years\" " + IntText(s.NumYears));
    }
    s.NumDimensions = 1;  // Option1 is selected
    s.SmoothingFlag = "Y";
    BeginEnd(st);
}

// Splits the data's first and last date into year, period and day, then shows them through
// SetPanelText. Fields that the scheme does not show still get their settings here, and SetupRun
// uses those for the range.
void BeginEnd(RunState& st) {
    RunSettings& s = st.Settings;
    const CivilDate first = DateOfSerial(s.BeginDate);
    const CivilDate last = DateOfSerial(s.EndDate);
    s.BeginYear = first.year;
    s.EndYear = last.year;
    s.BeginPeriod = first.month;
    s.EndPeriod = last.month;
    if (s.Scheme.rule == PeriodRule::PartsOfYear) {
        // With three months per period, August becomes (8 - 1) / 3 + 1 = quarter 3; with one month
        // per period the number stays the same.
        s.BeginPeriod = PartOfMonth(s.BeginPeriod, s.Scheme.monthsPerPeriod);
        s.EndPeriod = PartOfMonth(s.EndPeriod, s.Scheme.monthsPerPeriod);
    }
    if (s.Scheme.rule == PeriodRule::IsoWeeks) {
        const IsoWeek firstWeek = IsoWeekOf(s.BeginDate);
        const IsoWeek lastWeek = IsoWeekOf(s.EndDate);
        // The year is replaced along with the week, because an ISO year can differ from the
        // calendar year: 1 January 2021 lies in week 53 of 2020.
        s.BeginYear = firstWeek.year, s.BeginPeriod = firstWeek.week;
        s.EndYear = lastWeek.year, s.EndPeriod = lastWeek.week;
    }
    s.BeginDay = first.day;
    s.EndDay = last.day;

    // SetPanelText also parses the text back, which is how BeginYearEntry and EndYearEntry follow
    // the years set above.
    SetPanelText(st, PanelField::BeginYear, IntText(s.BeginYear));
    SetPanelText(st, PanelField::EndYear, IntText(s.EndYear));
    if (s.MonthsPerPeriod < 12) {
        SetPanelText(st, PanelField::BeginPeriod, IntText(s.BeginPeriod));
        SetPanelText(st, PanelField::EndPeriod, IntText(s.EndPeriod));
    }
    if (s.Scheme.dayField) {
        SetPanelText(st, PanelField::BeginDay, IntText(s.BeginDay));
        SetPanelText(st, PanelField::EndDay, IntText(s.EndDay));
    }
}

void SetPanelText(RunState& st, PanelField field, const std::string& text) {
    RunSettings& s = st.Settings;
    PanelTexts& p = st.Panel;
    std::string* box = nullptr;
    std::int32_t* entry32 = nullptr;
    int* entry16 = nullptr;
    // Each field selects its text box and one target: a 32-bit entry for years, a 16-bit one for
    // periods and days. The years go to separate entry settings; BeginYear and EndYear themselves
    // change when SetupRun reads the texts.
    switch (field) {
        case PanelField::BeginYear: box = &p.BeginYear, entry32 = &s.BeginYearEntry; break;
        case PanelField::EndYear: box = &p.EndYear, entry32 = &s.EndYearEntry; break;
        case PanelField::BeginPeriod: box = &p.BeginPeriod, entry16 = &s.BeginPeriod; break;
        case PanelField::EndPeriod: box = &p.EndPeriod, entry16 = &s.EndPeriod; break;
        case PanelField::BeginDay: box = &p.BeginDay, entry16 = &s.BeginDay; break;
        case PanelField::EndDay: box = &p.EndDay, entry16 = &s.EndDay; break;
    }
    *box = text;
    // While the user types, a text that is empty, not a whole number or too large leaves the
    // setting as it was; run setup checks the texts themselves.
    const std::optional<std::int64_t> n = ParseWholeNumber(text);
    // The box already holds the new text here, so text and setting can differ: after "12" is
    // edited to "12x", the setting is still 12.
    if (!n) return;
    if (entry32 != nullptr && *n >= INT32_MIN && *n <= INT32_MAX) *entry32 = static_cast<std::int32_t>(*n);
    if (entry16 != nullptr && FitsInt16(*n)) *entry16 = static_cast<int>(*n);
}

}  // namespace serix
