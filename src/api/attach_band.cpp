/*
 * Copies a computed band into the result: a summary of how it was formed, and lower and upper
 * limits per period for each series whose dimension the band covers.
 */
#include "api/analysis.h"

namespace serix {

void AttachBand(AnalysisResult& result, const BandResult& band) {
    result.Band = BandSummary{band.Replicates, band.Failed, band.Seed, BandConstructionName(band.Construction)};
    for (DimensionSeriesResult& ds : result.Series) {
        ds.Lower.clear();
        ds.Upper.clear();
        // A series outside the band's rows keeps empty limits, since the old ones were cleared
        // first.
        if (ds.Dimension < 1 || ds.Dimension > band.Lower.Rows()) continue;
        for (int p = 1; p <= band.Lower.Cols(); ++p) {
            ds.Lower.push_back(band.Lower(ds.Dimension, p));
            ds.Upper.push_back(band.Upper(ds.Dimension, p));
        }
    }
}

}  // namespace serix
