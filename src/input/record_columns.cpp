// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/record_columns.h"

#include <string>

#include "platform/memory_limit.h"

namespace serix {

namespace {

// Per record, an upper bound that sets where an input counts as too large: the four columns read
// with a name as a whole string, the series number and key, and a series-name slot.
constexpr std::uint64_t kRecordBytes = 2 * sizeof(std::string) + sizeof(float) * 2 + sizeof(std::int32_t) * 2 +
                                       sizeof(std::int64_t);

}  // namespace

void CheckRecordTableSize(std::int32_t n) {
    const std::uint64_t count = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    CheckTableSize("the observation table of " + std::to_string(count) + " records", count + 1, kRecordBytes);
}

void DimensionRecords(ObservationTable& obs, std::int32_t n) {
    CheckRecordTableSize(n);
    obs.ObsName.Redim(n);
    obs.ObsDate.Redim(n);
    obs.ObsValue.Redim(n);
    obs.ObsCases.Redim(n);
}

}  // namespace serix
