// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/extract_dimension.h"

namespace serix {

// Per series: its number c of positive readings; each of them adds 1 to its period's series
// count and c - 1 to its period's dyad count. One sweep of the readings instead of a sweep of
// all periods for every reading.
void ComputePeriodCounts(RunState& st) {
    const int np = st.Settings.NumPeriods;
    const int ns = st.Series.NumSeries;
    const ReadingIndex& ix = st.Est.Index;
    if (!ReadingIndexIsCurrent(st)) BuildReadingIndex(st);
    EstimationState& est = st.Est;
    est.PeriodSeriesCount.Redim(np);
    est.PeriodDyadCount.Redim(np);
    int* seriesCount = est.PeriodSeriesCount.Data();
    std::int64_t* dyadCount = est.PeriodDyadCount.Data();
    const int* periods = ix.Cells.Period.Data();
    const float* values = ix.Cells.Value.Data();
    for (int i = 1; i <= ns; ++i) {
        const int first = ix.Cells.Start(i), last = ix.Cells.Start(i + 1);
        int positive = 0;
        for (int q = first; q < last; ++q)
            if (values[q] > 0.0f) ++positive;
        for (int q = first; q < last; ++q) {
            if (values[q] > 0.0f) {
                ++seriesCount[periods[q]];
                dyadCount[periods[q]] += positive - 1;
            }
        }
    }
}

}  // namespace serix
