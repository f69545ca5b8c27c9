// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "prep/matrix_readings.h"
#include "prep/prep_notes.h"
#include "prep/prepare_series.h"

namespace serix {

void DropFlatSeries(RunState& st) {
    SeriesData& series = st.Series;
    SeriesCells& matrix = series.SeriesMatrix;
    const int old = series.NumSeries;

    // Which series have records within the range's dates (FilterRecordsToRange kept those first).
    std::vector<bool> inRange(static_cast<std::size_t>(old) + 1, false);
    for (int i = 1; i <= series.RecordsInRange; ++i) {
        const int s = st.Obs.ObsSeries(i);
        if (s >= 1 && s <= old) inRange[static_cast<std::size_t>(s)] = true;
    }

    std::vector<bool> dropped(static_cast<std::size_t>(old) + 1, false);
    int droppedCount = 0;
    std::vector<DroppedSeries> noted;
    for (int s = 1; s <= old; ++s) {
        int cells = 0;
        for (int q = matrix.Start(s); q < matrix.Start(s + 1); ++q)
            if (IsReading(matrix.Value(q), st.Settings.KeepZeros)) cells = cells + 1;
        dropped[static_cast<std::size_t>(s)] = series.SeriesSD(s) < 0.001f || cells < 2;
        if (dropped[static_cast<std::size_t>(s)]) {
            droppedCount = droppedCount + 1;
            noted.push_back({st.Obs.ObsName(s), cells, inRange[static_cast<std::size_t>(s)]});
        }
    }
    series.NumSeries = old - droppedCount;
    NoteDroppedSeries(st, noted);

    // From here on ObsCases is the estimation's per-series count.
    st.Obs.ObsCases.Redim(series.NumSeries);

    // Kept series move up in their order, with their readings alone: a cell that the
    // standardization brought to exactly 0 is no reading from here on, as 0 always was.
    const bool keepCases = series.CellCases.Size() == matrix.Value.Size();
    int j = 1;
    int kept = 0;
    for (int s = 1; s <= series.NumSeries; ++s) {
        while (j <= old && dropped[static_cast<std::size_t>(j)]) j = j + 1;
        const int first = matrix.Start(j), last = matrix.Start(j + 1);
        matrix.Start(s) = kept + 1;
        for (int q = first; q < last; ++q) {
            if (matrix.Value(q) == 0.0f) continue;
            ++kept;
            matrix.Period(kept) = matrix.Period(q);
            matrix.Value(kept) = matrix.Value(q);
            if (keepCases) series.CellCases(kept) = series.CellCases(q);
        }
        if (j != s) {
            st.Obs.ObsName.Copy(s, j);
            series.SeriesMean(s) = series.SeriesMean(j);
            series.SeriesSD(s) = series.SeriesSD(j);
        }
        j = j + 1;
    }
    matrix.Start.Resize(series.NumSeries + 1);
    matrix.Start(series.NumSeries + 1) = kept + 1;
    matrix.Period.Resize(kept);
    matrix.Value.Resize(kept);
    matrix.Start.ShrinkToFit();
    matrix.Period.ShrinkToFit();
    matrix.Value.ShrinkToFit();
    if (keepCases) {
        series.CellCases.Resize(kept);
        series.CellCases.ShrinkToFit();
    } else {
        series.CellCases = {};
    }
}

}  // namespace serix
