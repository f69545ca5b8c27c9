// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date filter of the series matrix.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

// Moves the records 1..n with a reading (date and value present) dated BeginDate..EndDate (both
// included) to positions 1..k in their
// order (every column but ObsKey) and sets RecordsInRange := k.
void FilterRecordsToRange(RunState& st, std::int32_t n);

}  // namespace serix
