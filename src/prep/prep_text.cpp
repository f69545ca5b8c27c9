// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/prep_text.h"

#include <cmath>
#include <cstdio>

#include "platform/day_serial.h"
#include "platform/echo_text.h"
#include "platform/iso_week.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

// Builds the short texts that name dates, periods and series. The functions share no state: each
// makes a new string from its arguments and the run settings. DateText and PeriodText start from
// the bare number and add the readable form only where one exists, so they also serve for values
// out of range. PeriodLabelText makes no such test and needs a period the run has.
std::string DateText(float date) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(date));
    std::string text = buf;
    const double d = date;
    // The range test comes before the cast to 32 bits, so a fractional, huge or non-finite date
    // stays a bare number.
    if (d == std::floor(d) && d >= kFirstCalendarSerial && d <= kLastCalendarSerial)
        text += " (" + IsoDateText(static_cast<std::int32_t>(d)) + ")";
    return text;
}

std::string PeriodText(const RunSettings& settings, int period) {
    std::string text = "period " + std::to_string(period);
    if (period >= 1 && period <= settings.PeriodLabel.Size()) {
        // Monthly labels carry the month in two decimals, quarterly ones the quarter in one.
        const int decimals = settings.LabelDivisor == 100.0f ? 2 : settings.LabelDivisor == 10.0f ? 1 : 0;
        char buf[64];
        std::snprintf(buf, sizeof buf, " (%.*f)", decimals, static_cast<double>(settings.PeriodLabel(period)));
        text += buf;
    }
    return text;
}

std::string PeriodLabelText(const RunSettings& s, int p) {
    const PeriodScheme& scheme = s.Scheme;
    if (scheme.label == LabelLayout::IsoDate) return IsoDateText(s.BeginDate + p - 1);
    // Period 3 is the week holding BeginDate + 14.
    if (scheme.label == LabelLayout::IsoWeek) return IsoWeekText(IsoWeekOf(s.BeginDate + 7 * (p - 1)));
    const float label = s.PeriodLabel(p);
    const float year = std::floor(label);
    const std::string yearText = IntText(static_cast<long long>(year));
    if (scheme.label == LabelLayout::Year) return yearText;
    // The float label 1990.03 leaves only about 0.03 after the subtraction; times 100 that is near
    // 3 but perhaps just below, where a plain cast would give 2.
    const long long sub = static_cast<long long>(RoundHalfEven((label - year) * s.LabelDivisor));
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*lld", scheme.partDigits, sub);
    return yearText + "." + buf;
}

std::string SeriesText(const std::string& name) { return "series \"" + EchoText(name) + "\""; }

}  // namespace serix
