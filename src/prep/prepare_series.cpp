// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/prepare_series.h"

#include <algorithm>
#include <cstdint>

#include "prep/aggregate_series.h"
#include "prep/prep_notes.h"
#include "prep/record_count.h"
#include "prep/record_range.h"
#include "prep/standardize_series.h"

namespace serix {


// Turns the ordered records into the standardized matrix, then gives up the record columns. The
// count is checked and the result arrays are sized before any step writes to them. The date filter
// runs first because it sets how many records remain, and thin periods are noted last because they
// count only the series that DropFlatSeries kept.
void BuildSeriesMatrix(RunState& st, std::int32_t n) {
    CheckRecordCount(st.Obs, n, true);

    const int numSeries = st.Series.NumSeries;
    const int numPeriods = st.Settings.NumPeriods;
    st.Series.SeriesMean.Redim(numSeries);
    st.Series.SeriesSD.Redim(numSeries);
    st.Est.DyadsPerPeriod.Redim(numPeriods);
    st.Est.Loading.Redim(2, numSeries);
    st.Est.PrevLoading.Redim(numSeries);

    FilterRecordsToRange(st, n);
    AssignPeriodKeys(st);
    AggregateSeries(st);
    StandardizeSeries(st);
    DropFlatSeries(st);
    NoteThinPeriods(st);
}

void ReleaseRecordColumns(RunState& st) {
    ObservationTable& obs = st.Obs;
    // The first NumSeries names are those of the kept series; the minimum stops Resize from
    // lengthening a shorter column.
    obs.ObsName.Resize(std::min(obs.ObsName.Size(), st.Series.NumSeries));
    obs.ObsName.ShrinkToFit();
    obs.ObsDate = {};
    obs.ObsValue = {};
    obs.ObsSeries = {};
    obs.ObsKey = {};
}

}  // namespace serix
