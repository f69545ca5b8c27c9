#include <memory>

#include "prep/prepare_series.h"

namespace serix {

void KeepPreparedSeries(RunState& st) {
    auto p = std::make_shared<PreparedSeries>();
    const SeriesData& from = st.Series;
    const int ns = from.NumSeries;
    const int np = st.Settings.NumPeriods;
    p->Settings = st.Settings;
    p->Start = st.Est;

    // Only the kept series: the matrix rows past NumSeries still hold dropped ones.
    SeriesData& to = p->Series;
    to.NumSeries = ns;
    to.RecordsInRange = from.RecordsInRange;
    to.SeriesMatrix.Redim(ns, np);
    to.SeriesMean.Redim(ns);
    to.SeriesSD.Redim(ns);
    to.SeriesNames.Redim(ns);
    for (int s = 1; s <= ns; ++s) {
        for (int t = 1; t <= np; ++t) to.SeriesMatrix(s, t) = from.SeriesMatrix(s, t);
        to.SeriesMean(s) = from.SeriesMean(s);
        to.SeriesSD(s) = from.SeriesSD(s);
        to.SeriesNames(s) = st.Obs.ObsName(s);
    }
    st.Prepared = std::move(p);
}

}  // namespace serix
