// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Series numbering and the ordering of the records by series and date.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

void BuildSeriesList(RunState& st, std::int32_t n);

// Orders records 1..n of all columns by ObsKey, leaving exactly the order of a selection sort
// that takes the first smallest key from each position on.
void SortObservations(RunState& st, std::int32_t n);

}  // namespace serix
