#include <memory>

#include "estimate/extract_dimension.h"
#include "prep/prepare_series.h"

namespace serix {

void KeepPreparedSeries(RunState& st) {
    auto p = std::make_shared<PreparedSeries>();
    const SeriesData& from = st.Series;
    const int ns = from.NumSeries;
    const int np = st.Settings.NumPeriods;
    p->Settings = st.Settings;
    p->Start = st.Est;

    // Only the kept series (the matrix rows past NumSeries still hold dropped ones), and only
    // their readings: a second copy of the whole matrix would double the run's largest table.
    SeriesData& to = p->Series;
    to.NumSeries = ns;
    to.RecordsInRange = from.RecordsInRange;
    CellsOfMatrix(from.SeriesMatrix, ns, np, p->Cells);
    to.SeriesMean.Redim(ns);
    to.SeriesSD.Redim(ns);
    to.SeriesNames.Redim(ns);
    for (int s = 1; s <= ns; ++s) {
        to.SeriesMean(s) = from.SeriesMean(s);
        to.SeriesSD(s) = from.SeriesSD(s);
        to.SeriesNames(s) = st.Obs.ObsName(s);
    }
    st.Prepared = std::move(p);
}

}  // namespace serix
