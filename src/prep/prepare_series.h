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

// Once the records are in the matrix: of the observation table only the series' names stay (and
// ObsCases, which DropFlatSeries made the per-series count), so that the estimation's own tables
// do not come on top of a table per record.
void ReleaseRecordColumns(RunState& st);

// BuildSeriesMatrix, the log header and the starting values: the series ready to estimate. The
// record columns are released on the way out.
void PrepareSeries(RunState& st, std::int32_t n);

}  // namespace serix
