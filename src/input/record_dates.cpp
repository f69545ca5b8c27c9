// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/record_dates.h"

#include <string>

#include "platform/failure.h"
#include "platform/rounding.h"

namespace serix {

// Completes a message after the value itself. The limits are written out as text, so they must be
// changed together with kLargestValue.
const char* ValueRangeText() { return "is outside -1e18 to 1e18, the values the float arithmetic of the analysis can carry"; }

namespace {

std::int32_t WholeDay(float date, int record) {
    const double day = RoundHalfEven(static_cast<double>(date));
    // Checked before the cast, which is undefined outside the range. The negated form would refuse
    // a NaN too.
    if (!(day >= -2147483648.0 && day <= 2147483647.0))
        RaiseOverflow("the date of record " + std::to_string(record) + " does not fit a 32-bit day number");
    return static_cast<std::int32_t>(day);
}

}  // namespace

std::int32_t RecordDateRange(RunState& st, std::int32_t n) {
    const ObservationTable& obs = st.Obs;
    RunSettings& s = st.Settings;
    std::int32_t usable = 0;
    for (int r = 1; r <= n; ++r) {
        if (!HasReading(obs, r)) continue;
        const float date = obs.ObsDate(r);
        if (usable == 0) {
            // The first usable record sets both ends, so dates left in the settings take no part.
            s.BeginDate = WholeDay(date, r);
            s.EndDate = s.BeginDate;
        } else {
            // Compared exactly: a 32-bit day number need not be a float.
            if (static_cast<double>(date) < s.BeginDate) s.BeginDate = WholeDay(date, r);
            // With EndDate 10, a date of 10.4 enters here and rounds back to 10.
            if (static_cast<double>(date) > s.EndDate) s.EndDate = WholeDay(date, r);
        }
        ++usable;
    }
    return usable;
}

}  // namespace serix
