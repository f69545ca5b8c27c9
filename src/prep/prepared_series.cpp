#include <memory>

#include "estimate/band_variation.h"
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
    // Each reading's cases, in the order of Cells, and whether its series holds differences.
    p->CellCases.Redim(p->Cells.Value.Size());
    p->Difference.Redim(ns);
    const bool haveCases = from.CellCases.Rows() >= ns && from.CellCases.Cols() == np;
    for (int s = 1; s <= ns; ++s)
        for (int q = p->Cells.Start(s); q < p->Cells.Start(s + 1); ++q) {
            p->CellCases(q) = haveCases ? from.CellCases(s, p->Cells.Period(q)) : 0.0f;
            const double raw = RawCellMean(p->Cells.Value(q), from.SeriesMean(s), from.SeriesSD(s));
            if (raw < 0.0 || raw > 100.0) p->Difference(s) = 1;
        }
    st.Series.CellCases = Mat1<float>();
    st.Prepared = std::move(p);
}

}  // namespace serix
