#include "estimate/extract_dimension.h"

namespace serix {

// Per series: its number c of positive readings; each of them adds 1 to its period's series
// count and c - 1 to its period's dyad count. One sweep of the matrix instead of a sweep of
// all periods for every reading.
void ComputePeriodCounts(RunState& st) {
    const int np = st.Settings.NumPeriods;
    const int ns = st.Series.NumSeries;
    const Mat1<float>& sm = st.Series.SeriesMatrix;
    EstimationState& est = st.Est;
    est.PeriodSeriesCount.Redim(np);
    est.PeriodDyadCount.Redim(np);
    int* seriesCount = est.PeriodSeriesCount.Data();
    std::int64_t* dyadCount = est.PeriodDyadCount.Data();
    for (int i = 1; i <= ns; ++i) {
        const float* row = sm.Row(i);
        int positive = 0;
        for (int t = 1; t <= np; ++t)
            if (row[t] > 0.0f) ++positive;
        if (positive == 0) continue;
        for (int t = 1; t <= np; ++t) {
            if (row[t] > 0.0f) {
                ++seriesCount[t];
                dyadCount[t] += positive - 1;
            }
        }
    }
}

}  // namespace serix
