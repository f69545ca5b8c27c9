// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "estimate/extract_dimension.h"
#include "platform/count_limits.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"

namespace serix {

// Turns series readings into a sparse index that can be walked by series or by period. A dense
// matrix or another cell list is first reduced to its values other than 0, stored series after
// series in period order. BuildReadingIndexFromCells then takes over such a list, keeps it in
// st.Est.Index and derives the list of series read in each period from it. Positions count from 1,
// and a list ends where the next one starts. Callers ask ReadingIndexIsCurrent before they use the
// index and rebuild it when the answer is no.
void CellsOfMatrix(const Mat1<float>& m, int ns, int np, SeriesCells& cells) {
    // Rows beyond ns are accepted and ignored, but the number of periods must match exactly.
    if (m.Rows() < ns || m.Cols() != np)
        RaiseCheck(kProgramName, "The series matrix holds " + std::to_string(m.Rows()) + " series x " +
                                     std::to_string(m.Cols()) + " periods, not the " + std::to_string(ns) + " x " +
                                     std::to_string(np) + " of the run.");
    // Any value other than 0 is a reading here, as in the recursion; whether a pair takes part
    // is decided pair by pair during the passes.
    std::int64_t readings = 0;
    for (int i = 1; i <= ns; ++i) {
        const float* row = m.Row(i);
        for (int t = 1; t <= np; ++t) readings += row[t] != 0.0f ? 1 : 0;
        if (readings > kMaxCount)
            RaiseOverflow("the " + std::to_string(readings) + " readings of the first " + std::to_string(i) +
                          " series are more than the " + std::to_string(kMaxCount) + " a run can take");
    }
    CheckTableSize("the readings of " + std::to_string(ns) + " series (" + std::to_string(readings) + ")",
                   static_cast<std::uint64_t>(readings) + 1, sizeof(int) + sizeof(float));
    const int total = static_cast<int>(readings);
    cells.Start.Redim(ns + 1);
    cells.Period.Redim(total);
    cells.Value.Redim(total);
    int q = 0;
    for (int i = 1; i <= ns; ++i) {
        // A series without readings gets the same start as the next one. Rows {5, 0, 7}, {0, 0, 0}
        // and {0, 2, 0} give Start 1, 3, 3, 4 and Period 1, 3, 2.
        cells.Start(i) = q + 1;
        const float* row = m.Row(i);
        for (int t = 1; t <= np; ++t) {
            if (row[t] != 0.0f) {
                ++q;
                cells.Period(q) = t;
                cells.Value(q) = row[t];
            }
        }
    }
    cells.Start(ns + 1) = q + 1;
}

// Copies the first ns series without their zero cells. The target must not be the source itself,
// because its arrays are resized while the source is still being read.
void ReadingsOfCells(const SeriesCells& from, int ns, SeriesCells& cells) {
    if (from.NumSeries() < ns)
        RaiseCheck(kProgramName, "The series matrix holds " + std::to_string(std::max(from.NumSeries(), 0)) +
                                     " series, not the " + std::to_string(ns) + " of the run.");
    const int first = from.Start(1), end = from.Start(ns + 1);
    int readings = 0;
    for (int q = first; q < end; ++q) readings += from.Value(q) != 0.0f ? 1 : 0;
    CheckTableSize("the readings of " + std::to_string(ns) + " series (" + std::to_string(readings) + ")",
                   static_cast<std::uint64_t>(readings) + 1, sizeof(int) + sizeof(float));
    cells.Start.Redim(ns + 1);
    cells.Period.Redim(readings);
    cells.Value.Redim(readings);
    int q = 0;
    for (int i = 1; i <= ns; ++i) {
        cells.Start(i) = q + 1;
        for (int r = from.Start(i); r < from.Start(i + 1); ++r) {
            if (from.Value(r) == 0.0f) continue;
            ++q;
            cells.Period(q) = from.Period(r);
            cells.Value(q) = from.Value(r);
        }
    }
    cells.Start(ns + 1) = q + 1;
}

void BuildReadingIndexFromCells(RunState& st, SeriesCells cells) {
    const int ns = st.Series.NumSeries;
    const int np = st.Settings.NumPeriods;
    ReadingIndex& ix = st.Est.Index;
    ix.Cells = std::move(cells);
    const SeriesCells& c = ix.Cells;
    const int total = c.Value.Size();

    // Per period, the series read in it: counts, then starting positions, then the lists (series
    // ascending, so each period's list comes out ascending). PeriodStart(t) serves as the fill
    // cursor of period t on the way.
    ix.PeriodStart.Redim(np + 1);
    // Counting by increments needs Redim to leave the vector at zero.
    for (int q = 1; q <= total; ++q) ++ix.PeriodStart(c.Period(q));
    int next = 1;
    for (int t = 1; t <= np + 1; ++t) {
        const int count = t <= np ? ix.PeriodStart(t) : 0;
        ix.PeriodStart(t) = next;
        next += count;
    }
    ix.PeriodSeries.Redim(total);
    ix.PeriodReading.Redim(total);
    ix.SeriesSafe.Redim(ns);
    for (int i = 1; i <= ns; ++i) {
        bool safe = true;
        for (int q = c.Start(i); q < c.Start(i + 1); ++q) {
            const float magnitude = std::fabs(c.Value(q));
            // One reading outside 2^-40 to 2^40 in size clears the flag of the whole series. NaN
            // does too, since both comparisons fail; a series without readings keeps it.
            safe = safe && magnitude >= 0x1p-40f && magnitude <= 0x1p40f;
            const int e = ix.PeriodStart(c.Period(q))++;
            ix.PeriodSeries(e) = i;
            ix.PeriodReading(e) = q;
        }
        ix.SeriesSafe(i) = safe ? 1 : 0;
    }
    // Undo the cursor shift: period t's list ended where period t+1's begins.
    for (int t = np; t >= 2; --t) ix.PeriodStart(t) = ix.PeriodStart(t - 1);
    // Period 1 has no earlier entry to copy. With lists of 2, 0 and 3 series the starts 1, 3, 3, 6
    // have become 3, 3, 6, 6 after the fill, and the shift back restores them.
    if (np >= 1) ix.PeriodStart(1) = 1;

    int most = 0;
    for (int t = 1; t <= np; ++t) most = std::max(most, ix.PeriodStart(t + 1) - ix.PeriodStart(t));
    ix.Visits.Redim(most);
    ix.PairSums.Redim(np);
    ix.PairEstimates.Redim(np);
    ix.Met.assign(static_cast<std::size_t>(np) / 64 + 1, 0);
    // Readings the cache holds gain nothing from being asked for ahead, and the requests cost time.
    constexpr std::int64_t kCachedBytes = std::int64_t{16} << 20;
    // With 4-byte int and float this turns on above 2,097,152 readings.
    ix.FetchAhead = std::int64_t{total} * static_cast<std::int64_t>(sizeof(int) + sizeof(float)) > kCachedBytes;
    ix.NumSeries = ns;
    ix.NumPeriods = np;
    ix.Built = true;
}

void BuildReadingIndex(RunState& st) {
    SeriesCells cells;
    ReadingsOfCells(st.Series.SeriesMatrix, st.Series.NumSeries, cells);
    BuildReadingIndexFromCells(st, std::move(cells));
}

// Compares sizes only. Code that changes readings but keeps both counts must rebuild the index or
// call InvalidateReadingIndex, or the old readings stay in use.
bool ReadingIndexIsCurrent(const RunState& st) {
    const ReadingIndex& ix = st.Est.Index;
    return ix.Built && ix.NumSeries == st.Series.NumSeries && ix.NumPeriods == st.Settings.NumPeriods;
}

void InvalidateReadingIndex(RunState& st) { st.Est.Index.Built = false; }

}  // namespace serix
