// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Missing readings and the date range of the observation table, shared by every reader and by
// the case selection.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "state/run_state.h"

namespace serix {

// The value a reader stores for a date or value that its file marks as missing.
inline constexpr float kMissingReading = std::numeric_limits<float>::quiet_NaN();

inline bool IsMissingReading(float x) { return std::isnan(x); }

// An 8-byte reading as the 32-bit float the table holds; nothing when it is too large for one.
// A NaN passes as the missing reading it is.
inline std::optional<float> NarrowReading(double x) {
    if (std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(x);
}

// The largest size of a value the analysis takes. The standardization squares each reading's
// deviation from its series' mean and sums the squares in float: two readings within 1e18 of 0
// deviate by at most 2e18, whose square 4e36 leaves a factor of 85 to the float range (3.4e38);
// from about 1.8e19 a single square overflows, and a value near the range makes the sums of cases
// times values infinite. No survey marginal comes near it. What still overflows (many extreme
// readings, a latent series that runs away) is caught by the steps where it happens.
inline constexpr float kLargestValue = 1e18f;

// The value of a reading is within -kLargestValue..kLargestValue (or missing).
inline bool IsValueInRange(float x) { return !(std::fabs(x) > kLargestValue); }

// "is outside -1e18 to 1e18, the values the float arithmetic of the analysis can carry"
const char* ValueRangeText();

// A record that can take part in the analysis: both its date and its value are present.
inline bool HasReading(const ObservationTable& obs, int r) {
    return !IsMissingReading(obs.ObsDate(r)) && !IsMissingReading(obs.ObsValue(r));
}

// BeginDate and EndDate := the smallest and largest ObsDate of records 1..n, each taken to the
// nearest whole number (half to even), over the records with a reading. Returns how many records
// have one; with none, BeginDate and EndDate are left as they were. A date beyond 32 bits raises
// the overflow failure naming the record.
std::int32_t RecordDateRange(RunState& st, std::int32_t n);

}  // namespace serix
