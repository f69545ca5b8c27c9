#include "prep/prepare_series.h"

#include <algorithm>

#include "platform/memory_limit.h"
#include "platform/number_text.h"
#include "prep/aggregate_series.h"
#include "prep/prep_notes.h"
#include "prep/record_count.h"
#include "prep/record_range.h"
#include "prep/standardize_series.h"

namespace serix {

void BuildSeriesMatrix(RunState& st, std::int32_t n) {
    CheckRecordCount(st.Obs, n, true);

    const int numSeries = st.Series.NumSeries;
    const int numPeriods = st.Settings.NumPeriods;
    CheckTableSize("the series matrix of " + IntText(numSeries) + " series x " + IntText(numPeriods) + " periods",
                   (std::uint64_t(std::max(numSeries, 0)) + 1) * (std::uint64_t(std::max(numPeriods, 0)) + 1),
                   sizeof(float));
    st.Series.SeriesMatrix.Redim(numSeries, numPeriods);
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

}  // namespace serix
