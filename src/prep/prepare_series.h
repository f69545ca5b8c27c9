#pragma once
// From the ordered records to the standardized series-by-period matrix.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

// The date filter, period keys, aggregation, standardization and DropFlatSeries; dimensions the
// per-series and per-period arrays.
void BuildSeriesMatrix(RunState& st, std::int32_t n);

void DropFlatSeries(RunState& st);

// Copies the screened series and the estimation's starting values into st.Prepared.
void KeepPreparedSeries(RunState& st);

// BuildSeriesMatrix, the log header, the starting weights and signs, and RunEstimation.
void PrepareSeries(RunState& st, std::int32_t n);

}  // namespace serix
