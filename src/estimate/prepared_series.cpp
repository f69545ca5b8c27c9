// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/prepared_series.h"

#include <string>
#include <utility>

#include "estimate/band_variation.h"
#include "estimate/extract_dimension.h"
#include "platform/count_limits.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "prep/prepare_series.h"

namespace serix {

// The result is shared and constant, so repeated restores can start from the same copy without
// disturbing one another.
std::shared_ptr<const PreparedSeries> KeepPreparedSeries(const RunState& st) {
    auto p = std::make_shared<PreparedSeries>();
    const SeriesData& from = st.Series;
    const int ns = from.NumSeries;
    p->Settings = st.Settings;
    // The estimation state is copied whole, so this has to run before the iterations change it.
    p->Start = st.Est;

    // Only the kept series, and only their readings (which the prepared SeriesMatrix holds alone).
    SeriesData& to = p->Series;
    to.NumSeries = ns;
    to.RecordsInRange = from.RecordsInRange;
    // Zero cells are dropped here, so a position in p->Cells can differ from the one in
    // SeriesMatrix.
    ReadingsOfCells(from.SeriesMatrix, ns, p->Cells);
    to.SeriesMean.Redim(ns);
    to.SeriesSD.Redim(ns);
    to.SeriesNames.Redim(ns);
    for (int s = 1; s <= ns; ++s) {
        to.SeriesMean(s) = from.SeriesMean(s);
        to.SeriesSD(s) = from.SeriesSD(s);
        to.SeriesNames(s) = st.Obs.ObsName(s);
    }
    // Each reading's cases, in the order of Cells, and whether its series holds differences.
    p->CellCases.Redim(p->Cells.Value.Size());
    p->Difference.Redim(ns);
    const SeriesCells& cells = from.SeriesMatrix;
    // Case counts are usable just when they run parallel to the matrix cells; otherwise each
    // reading is kept with 0 cases.
    const bool haveCases = from.CellCases.Size() == cells.Value.Size();
    for (int s = 1; s <= ns; ++s) {
        // Two positions advance together: r over the matrix cells and q over the kept readings.
        // Skipping the same zeros that ReadingsOfCells drops keeps them in step.
        int q = p->Cells.Start(s);
        for (int r = cells.Start(s); r < cells.Start(s + 1); ++r) {
            if (cells.Value(r) == 0.0f) continue;
            p->CellCases(q) = haveCases ? from.CellCases(r) : 0.0f;
            const double raw = RawCellMean(p->Cells.Value(q), from.SeriesMean(s), from.SeriesSD(s));
            // One reading whose raw mean lies outside 0 to 100 marks the whole series: -3 cannot
            // be a percentage, but it can be a difference.
            if (raw < 0.0 || raw > 100.0) p->Difference(s) = 1;
            ++q;
        }
    }
    return p;
}

void RestorePreparedSeries(const PreparedSeries& p, const std::vector<int>& drawn, RunState& st,
                           const Vec1<float>* values) {
    // Replacement values are addressed by the same positions as p.Cells.Value, so they must cover
    // every prepared reading.
    const Vec1<float>& read = values != nullptr ? *values : p.Cells.Value;
    const int ns = static_cast<int>(drawn.size());
    // Settings and estimation state are overwritten first, because SetStartingValues then works on
    // the restored state and the new number of series.
    st.Settings = p.Settings;
    st.Est = p.Start;
    SeriesData& series = st.Series;
    series.NumSeries = ns;
    series.RecordsInRange = p.Series.RecordsInRange;
    series.SeriesMean.Redim(ns);
    series.SeriesSD.Redim(ns);
    series.SeriesNames.Redim(ns);
    st.Obs.ObsName.Redim(ns);
    st.Obs.ObsCases.Redim(ns);
    SetStartingValues(st);
    // The drawn series' readings alone: the estimation runs on them without a matrix.
    std::int64_t readings = 0;
    // The total is kept in 64 bits because repeats add up: a series of 30 readings drawn twice
    // counts 60. Both limits below are tested before the total is narrowed to int for the
    // allocations.
    for (const int from : drawn) readings += p.Cells.Start(from + 1) - p.Cells.Start(from);
    CheckTableSize("the readings of a band replicate (" + std::to_string(readings) + ")",
                   static_cast<std::uint64_t>(readings) + 1, sizeof(int) + sizeof(float));
    if (readings > kMaxCount)
        RaiseOverflow("the " + std::to_string(readings) + " readings of a band replicate are more than the " +
                      std::to_string(kMaxCount) + " a run can take");
    SeriesCells cells;
    cells.Start.Redim(ns + 1);
    cells.Period.Redim(static_cast<int>(readings));
    cells.Value.Redim(static_cast<int>(readings));
    int q = 0;
    for (int s = 1; s <= ns; ++s) {
        // The vector counts from 0, but the series numbers it holds count from 1.
        const int from = drawn[static_cast<std::size_t>(s - 1)];
        // q is the last position filled, so the series starts at q + 1. A series without readings
        // gets the same start as its successor and so an empty range.
        cells.Start(s) = q + 1;
        for (int r = p.Cells.Start(from); r < p.Cells.Start(from + 1); ++r) {
            ++q;
            cells.Period(q) = p.Cells.Period(r);
            cells.Value(q) = read(r);
        }
        series.SeriesMean(s) = p.Series.SeriesMean(from);
        series.SeriesSD(s) = p.Series.SeriesSD(from);
        series.SeriesNames(s) = p.Series.SeriesNames(from);
        st.Obs.ObsName.Set(s, p.Series.SeriesNames(from));
    }
    // The extra entry closes the last series; readers take Start(s + 1) as the end of series s.
    cells.Start(ns + 1) = q + 1;
    // The cells are handed over to the index and must not be used here afterwards. No SeriesMatrix
    // is built for the replicate.
    BuildReadingIndexFromCells(st, std::move(cells));

    // Nobody reads a replicate's report: its lines are neither kept nor, for its tables, formed.
    st.Report.WriteFiles = false;
    st.Report.FormTables = false;
    st.Report.Log.OpenInMemory(p.Settings.OutputRoot + ".log");
    st.Report.Log.KeepText(false);
}

}  // namespace serix
