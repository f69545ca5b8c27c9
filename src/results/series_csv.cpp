// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/series_csv.h"

#include <cmath>

#include "platform/day_serial.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// An empty field where a value is not a number: CSV readers take it as missing.
std::string FloatField(float v) { return std::isfinite(v) ? ShortestFloatText(v) : std::string(); }

std::string BandField(const std::vector<float>& band, std::size_t i) {
    return i < band.size() ? FloatField(band[i]) : std::string();
}

}  // namespace

bool ResultHasBand(const AnalysisResult& r) {
    for (const DimensionSeriesResult& s : r.Series)
        if (!s.Lower.empty()) return true;
    return false;
}

std::string SeriesCsvText(const AnalysisResult& r) {
    const bool band = ResultHasBand(r);
    std::string text = "dimension,period,label,start,end,value,items,pairs";
    text += band ? ",lower,upper\n" : "\n";
    for (const DimensionSeriesResult& s : r.Series) {
        for (std::size_t i = 0; i < r.Periods.size() && i < s.Value.size(); ++i) {
            const PeriodResult& p = r.Periods[i];
            // A period with no day inside the range (Start after End) has no dates to give.
            const bool dated = p.Start <= p.End;
            text += IntText(s.Dimension) + "," + IntText(p.Index) + "," + p.LabelText + "," +
                    (dated ? IsoDateText(p.Start) : "") + "," + (dated ? IsoDateText(p.End) : "") + "," +
                    FloatField(s.Value[i]) + "," + IntText(s.Items[i]) + "," + IntText(s.Pairs[i]);
            if (band) text += "," + BandField(s.Lower, i) + "," + BandField(s.Upper, i);
            text += "\n";
        }
    }
    return text;
}

}  // namespace serix
