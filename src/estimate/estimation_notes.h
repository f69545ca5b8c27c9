// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The estimation's notes, taken when a dimension ends.
#include "state/run_state.h"

namespace serix {

// For the dimension just ended (CurrentDimension): that it did not converge within the iteration
// cap; for dimension 1, the items read in only two periods, whose loading is +1 or -1 by construction,
// and the share of the item weight they carry, and a series left on the starting scale because its
// loadings met the criterion at the first pass, and a series whose spread over the periods is more
// than kMetricSpreadNoted times that of the case-weighted period means of all readings.
inline constexpr double kMetricSpreadNoted = 2.0;
void NoteDimensionEnd(RunState& st, int maxIterations);

}  // namespace serix
