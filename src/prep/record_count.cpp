// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/record_count.h"

#include <algorithm>
#include <string>

#include "platform/count_limits.h"
#include "platform/failure.h"

namespace serix {

// Refuses a record count that the observation table cannot back, before a loop indexes by it. The
// limit is tested first, so a huge count is reported as an overflow and not as a mismatch. Zero
// passes.
void CheckRecordCount(const ObservationTable& obs, std::int32_t n, bool withSeriesColumns) {
    if (n > kMaxCount)
        RaiseOverflow("the record count " + std::to_string(n) + " is more than the " + std::to_string(kMaxCount) +
                      " records a run can take");
    // The shortest column decides: lengths 9, 9, 8 and 9 allow at most 8 records.
    int held = std::min({obs.ObsName.Size(), obs.ObsDate.Size(), obs.ObsValue.Size(), obs.ObsCases.Size()});
    if (withSeriesColumns) held = std::min({held, obs.ObsSeries.Size(), obs.ObsKey.Size()});
    if (n < 0 || n > held)
        throw Failure(kProgramName, "Subscript out of range: the record count " + std::to_string(n) +
                                        " does not match the " + std::to_string(held) +
                                        " records of the observation table");
}

}  // namespace serix
