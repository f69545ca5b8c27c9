// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "prep/matrix_readings.h"
#include "prep/prep_notes.h"
#include "prep/prepare_series.h"

namespace serix {

void DropFlatSeries(RunState& st) {
    SeriesData& series = st.Series;
    const int numPeriods = st.Settings.NumPeriods;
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
        for (int t = 1; t <= numPeriods; ++t)
            if (IsReading(series.SeriesMatrix(s, t), st.Settings.KeepZeros)) cells = cells + 1;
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

    // Kept series move up in their order; entries past the new NumSeries are left as they were.
    int j = 1;
    for (int s = 1; s <= series.NumSeries; ++s) {
        while (j <= old && dropped[static_cast<std::size_t>(j)]) j = j + 1;
        if (j != s) {
            for (int t = 1; t <= numPeriods; ++t) series.SeriesMatrix(s, t) = series.SeriesMatrix(j, t);
            if (series.CellCases.Rows() >= j)
                for (int t = 1; t <= numPeriods; ++t) series.CellCases(s, t) = series.CellCases(j, t);
            st.Obs.ObsName.Copy(s, j);
            series.SeriesMean(s) = series.SeriesMean(j);
            series.SeriesSD(s) = series.SeriesSD(j);
        }
        j = j + 1;
    }
}

}  // namespace serix
