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

}  // namespace serix
