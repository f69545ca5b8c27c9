#include <algorithm>
#include <cmath>
#include <string>

#include "estimate/extract_dimension.h"
#include "platform/count_limits.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"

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
    std::int64_t readings = 0;
    for (int i = 1; i <= ns; ++i) {
        ix.SeriesStart(i) = static_cast<int>(readings + 1);
        const float* row = sm.Row(i);
        for (int t = 1; t <= np; ++t) {
            if (row[t] != 0.0f) {
                ++readings;
                ++ix.PeriodStart(t);
            }
        }
        if (readings > kMaxCount)
            RaiseOverflow("the " + std::to_string(readings) + " readings of the first " + std::to_string(i) +
                          " series are more than the " + std::to_string(kMaxCount) + " a run can take");
    }
    const int total = static_cast<int>(readings);
    ix.SeriesStart(ns + 1) = total + 1;
    // Counts to starting positions; PeriodStart(t) then serves as the fill cursor of period t.
    int next = 1;
    for (int t = 1; t <= np + 1; ++t) {
        const int count = t <= np ? ix.PeriodStart(t) : 0;
        ix.PeriodStart(t) = next;
        next += count;
    }

    CheckTableSize("the reading index of " + std::to_string(total) + " readings", static_cast<std::uint64_t>(total) + 1,
                   3 * sizeof(int) + sizeof(float));
    ix.SeriesPeriods.Redim(total);
    ix.SeriesValues.Redim(total);
    ix.PeriodSeries.Redim(total);
    ix.PeriodReading.Redim(total);
    ix.SeriesSafe.Redim(ns);
    int q = 0;
    for (int i = 1; i <= ns; ++i) {  // series ascending, so each period's list comes out ascending
        const float* row = sm.Row(i);
        bool safe = true;
        for (int t = 1; t <= np; ++t) {
            if (row[t] != 0.0f) {
                const float magnitude = std::fabs(row[t]);
                safe = safe && magnitude >= 0x1p-40f && magnitude <= 0x1p40f;
                ++q;
                ix.SeriesPeriods(q) = t;
                ix.SeriesValues(q) = row[t];
                const int e = ix.PeriodStart(t)++;
                ix.PeriodSeries(e) = i;
                ix.PeriodReading(e) = q;
            }
        }
        ix.SeriesSafe(i) = safe ? 1 : 0;
    }
    // Undo the cursor shift: period t's list ended where period t+1's begins.
    for (int t = np; t >= 2; --t) ix.PeriodStart(t) = ix.PeriodStart(t - 1);
    if (np >= 1) ix.PeriodStart(1) = 1;

    int most = 0;
    for (int t = 1; t <= np; ++t) most = std::max(most, ix.PeriodStart(t + 1) - ix.PeriodStart(t));
    ix.Visits.Redim(most);
    ix.PairSums.Redim(np);
    ix.Met.assign(static_cast<std::size_t>(np) / 64 + 1, 0);
    ix.NumSeries = ns;
    ix.NumPeriods = np;
    ix.Built = true;
}

void InvalidateReadingIndex(RunState& st) { st.Est.Index.Built = false; }

}  // namespace serix
