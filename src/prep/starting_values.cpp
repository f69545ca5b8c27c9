// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "prep/prepare_series.h"
#include "report/log_header.h"

namespace serix {

// Resets the estimation arrays to their starting state and runs the preparation steps in order.
// The sizes come from NumSeries, so the reset must follow the dropping of series.
void SetStartingValues(RunState& st) {
    EstimationState& e = st.Est;
    const int series = st.Series.NumSeries;
    e.ItemSign.Redim(series);
    e.ItemWeight.Redim(series);
    // Elements count from 1, so the fill starts one past Data().
    std::fill_n(e.ItemSign.Data() + 1, series, 1);
    std::fill_n(e.ItemWeight.Data() + 1, series, 1.0f);
    e.Loading.Redim(2, series);
    e.PrevLoading.Redim(series);
    e.Latent.Redim(3, st.Settings.NumPeriods);
}

void PrepareSeries(RunState& st, std::int32_t n) {
    BuildSeriesMatrix(st, n);
    WriteLogHeader(st);
    SetStartingValues(st);
    // Last, since the matrix is built from these columns.
    ReleaseRecordColumns(st);
}

}  // namespace serix
