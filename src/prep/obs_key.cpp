// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/obs_key.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "input/record_dates.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

constexpr std::int64_t kClassicScale = 100000;

bool FitsClassicKey(double day, std::int32_t series) {
    // Below 2^40 the double sum is exact; anything larger cannot fit 32 bits anyway.
    if (!(std::fabs(day) < 1099511627776.0)) return false;
    const double key = day + static_cast<double>(kClassicScale) * static_cast<double>(series);
    return key >= -2147483648.0 && key <= 2147483647.0;
}

}  // namespace

double KeyDay(float date) { return IsMissingReading(date) ? 0.0 : RoundHalfEven(static_cast<double>(date)); }

DayKeyRule ChooseDayKeyRule(const RunSettings& settings, const ObservationTable& obs, std::int32_t n,
                            std::int32_t numSeries) {
    DayKeyRule rule;
    const std::int64_t first = settings.BeginDate;
    const std::int64_t last = settings.EndDate;
    bool classic = last - first < kClassicScale;
    // One record whose key leaves 32 bits moves all records to the wide rule, so the scan can stop
    // at the first.
    for (std::int32_t i = 1; classic && i <= n; ++i) classic = FitsClassicKey(KeyDay(obs.ObsDate(i)), obs.ObsSeries(i));
    if (classic) return rule;
    rule.classic = false;
    rule.low = first - 1;
    // For a range of days 1000 to 1004, low is 999, high 1005 and scale 7: earlier days map to 0,
    // the range to 1..5, later days to 6. The max keeps high from falling below low when EndDate
    // lies well before BeginDate, since std::clamp requires ordered bounds.
    rule.high = std::max(last + 1, rule.low);
    rule.scale = rule.high - rule.low + 1;
    // The largest key is below scale x (numSeries + 1).
    if (rule.scale > std::numeric_limits<std::int64_t>::max() / (std::int64_t{numSeries} + 1))
        RaiseOverflow("the ordering key of " + IntText(numSeries) + " series over the " + IntText(rule.scale) +
                      " days from " + IntText(rule.low) + " to " + IntText(rule.high) + " does not fit 64 bits");
    return rule;
}

std::int64_t DayKey(const DayKeyRule& rule, double day, std::int32_t series) {
    if (rule.classic) return static_cast<std::int64_t>(day) + kClassicScale * series;
    // Days outside the range are all dropped later; those before it order first, those after
    // it last, within their series.
    const double held = std::clamp(day, static_cast<double>(rule.low), static_cast<double>(rule.high));
    return (static_cast<std::int64_t>(held) - rule.low) + rule.scale * series;
}

std::int64_t PeriodKeyScale(std::int32_t numPeriods) {
    // Period numbers 0 to numPeriods + 1 need numPeriods + 2 distinct values: 99998 periods still
    // use 100000, while 99999 periods give 100001.
    return numPeriods < kClassicScale - 1 ? kClassicScale : static_cast<std::int64_t>(numPeriods) + 2;
}

}  // namespace serix
