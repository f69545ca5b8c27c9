// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two correlations of the estimation driver.
#include "state/run_state.h"

namespace serix {

// Latent columns 1 and 2 over all periods; 99 when undefined; NaN when its sums overflow the
// float range (the result would otherwise pass for one of those).
float ForwardBackwardCorrelation(const RunState& st);

// Est.ItemSeries with Est.LatentSeries over cells 1..count where the item has a reading; 0 when
// the denominator is 0; NaN when its sums or their product overflow the float range.
float MaskedCorrelation(const RunState& st, int count);

// The same over an item's n readings, given by period (ascending) and value, with the latent
// series latent[period]: the readings in the same order, so the same float.
float ReadingsCorrelation(const int* periods, const float* values, int n, const float* latent);

}  // namespace serix
