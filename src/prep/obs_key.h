// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ordering keys of the records: a day or period number + scale x series number, exact in
// 64 bits, so that sorting by the key orders the records by series and then by date.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

// How BuildSeriesList forms the key of a record from its whole day and series number.
struct DayKeyRule {
    // Day + 100000 x series, as long as every such key fits 32 bits and the date range spans
    // fewer than 100000 days: the records then sort exactly as they always have. Otherwise the
    // multiplier exceeds the range: days are taken relative to the day before the range and
    // held to the days just outside it, which keeps every record of a series before those of the
    // next series, whatever the dates and however many series there are.
    bool classic = true;
    std::int64_t low = 0;    // the day taken as 0 (classic: 0)
    std::int64_t high = 0;   // the last day told apart (classic: unused)
    std::int64_t scale = 100000;
};

// The rule for records 1..n of series 1..numSeries (whole days as KeyDay) under the run's date
// range. Raises the overflow failure when the keys cannot fit even 64 bits.
DayKeyRule ChooseDayKeyRule(const RunSettings& settings, const ObservationTable& obs, std::int32_t n,
                            std::int32_t numSeries);

// The key of a record of `series` on `day` (a whole number, possibly far outside the range).
std::int64_t DayKey(const DayKeyRule& rule, double day, std::int32_t series);

// The multiplier of the period keys: 100000 while the periods (and the one past the last, which
// a month end or the eccentric calendar can give) stay below it, as they always have; wider
// beyond.
std::int64_t PeriodKeyScale(std::int32_t numPeriods);

// Whole day of a record for its key: the date rounded half to even; 0 for a missing date.
double KeyDay(float date);

}  // namespace serix
