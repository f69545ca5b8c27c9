#include "estimate/extract_dimension.h"

namespace serix {

void BuildReadingIndex(RunState& st) {
    const int ns = st.Series.NumSeries;
    const int np = st.Settings.NumPeriods;
    const Mat1<float>& sm = st.Series.SeriesMatrix;
    ReadingIndex& ix = st.Est.Index;

    // Any value other than 0 is a reading here, as in the recursion; whether a pair takes part
    // is decided pair by pair during the passes.
    ix.PeriodStart.Redim(np + 1);
    ix.SeriesStart.Redim(ns + 1);
    int readings = 0;
    for (int i = 1; i <= ns; ++i) {
        ix.SeriesStart(i) = readings + 1;
        const float* row = sm.Row(i);
        for (int t = 1; t <= np; ++t) {
            if (row[t] != 0.0f) {
                ++readings;
                ++ix.PeriodStart(t);
            }
        }
    }
    ix.SeriesStart(ns + 1) = readings + 1;
    // Counts to starting positions; PeriodStart(t) then serves as the fill cursor of period t.
    int next = 1;
    for (int t = 1; t <= np + 1; ++t) {
        const int count = t <= np ? ix.PeriodStart(t) : 0;
        ix.PeriodStart(t) = next;
        next += count;
    }

    ix.SeriesPeriods.Redim(readings);
    ix.PeriodSeries.Redim(readings);
    ix.PeriodReading.Redim(readings);
    int q = 0;
    for (int i = 1; i <= ns; ++i) {  // series ascending, so each period's list comes out ascending
        const float* row = sm.Row(i);
        for (int t = 1; t <= np; ++t) {
            if (row[t] != 0.0f) {
                ix.SeriesPeriods(++q) = t;
                const int e = ix.PeriodStart(t)++;
                ix.PeriodSeries(e) = i;
                ix.PeriodReading(e) = q;
            }
        }
    }
    // Undo the cursor shift: period t's list ended where period t+1's begins.
    for (int t = np; t >= 2; --t) ix.PeriodStart(t) = ix.PeriodStart(t - 1);
    if (np >= 1) ix.PeriodStart(1) = 1;

    ix.PairTotal.Redim(np);
    ix.PairWeight.Redim(np);
    ix.PairCount.Redim(np);
    ix.Touched.Redim(np);
    ix.NumSeries = ns;
    ix.NumPeriods = np;
    ix.Built = true;
}

void InvalidateReadingIndex(RunState& st) { st.Est.Index.Built = false; }

}  // namespace serix
