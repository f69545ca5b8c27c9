// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/result_summary.h"

#include <cstdio>


namespace serix {

namespace {

// A figure to two decimals, rounded from its exact binary value as printf rounds it.
std::string TwoDecimals(float x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(x));
    return text;
}

}  // namespace

std::string ResultSummaryText(const AnalysisResult& r) {
    // The periods of the series written; a run that wrote none has none to span.
    const bool any = !r.Series.empty() && !r.Periods.empty();
    const std::size_t periods = any ? r.Periods.size() : 0;
    const std::string span = any ? r.Periods.front().LabelText + " to " + r.Periods.back().LabelText : "none";
    const std::size_t dims = r.DimensionInfo.size();
    return std::string("serix result: ") + r.Scheme.name + ", " + std::to_string(periods) +
           " periods (" + span + "), " + std::to_string(dims) + " dimension" + (dims == 1 ? "" : "s") + ", " +
           std::to_string(r.Items.size()) + " items, " + std::to_string(r.RecordsInRange) + " records\n" +
           "weighted average metric: mean " + TwoDecimals(r.MetricMean) + ", sd " + TwoDecimals(r.MetricSD);
}

}  // namespace serix
