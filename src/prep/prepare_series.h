// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From the ordered records to the standardized series-by-period matrix.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

// The date filter, period keys, aggregation, standardization and DropFlatSeries; dimensions the
// per-series and per-period arrays.
void BuildSeriesMatrix(RunState& st, std::int32_t n);

void DropFlatSeries(RunState& st);

// What the estimation starts from, for the series in st.Series: every item with weight 1, sign 1
// and loading 0, and empty latent rows. The run and each band replicate start here.
void SetStartingValues(RunState& st);

// BuildSeriesMatrix, the log header and the starting values: the series ready to estimate.
void PrepareSeries(RunState& st, std::int32_t n);

}  // namespace serix
