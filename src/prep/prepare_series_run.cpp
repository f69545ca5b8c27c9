/*
 * Runs the series steps, sets the starting values of the estimation and starts it.
 */
#include "estimate/run_estimation.h"
#include "prep/prepare_series.h"
#include "report/log_header.h"

namespace serix {

void PrepareSeries(RunState& st, std::int32_t n) {
    BuildSeriesMatrix(st, n);
    WriteLogHeader(st);

    // Every item starts with weight 1 and sign 1.
    EstimationState& e = st.Est;
    // Read only now, since BuildSeriesMatrix can lower NumSeries by dropping series.
    const int series = st.Series.NumSeries;
    e.ItemSign.Redim(series);
    e.ItemWeight.Redim(series);
    for (int s = 1; s <= series; ++s) {
        e.ItemSign(s) = 1;
        e.ItemWeight(s) = 1.0f;
    }
    e.Latent.Redim(3, st.Settings.NumPeriods);
    // The copy includes st.Est, so it must follow the starting values and precede RunEstimation.
    if (st.KeepPrepared) KeepPreparedSeries(st);
    RunEstimation(st);
}

}  // namespace serix
