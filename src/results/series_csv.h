// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tidy series file (ROOT.series.csv): a header, then one line per dimension and period,
// dimension,period,label,start,end,value,items,pairs and, when a band was computed, lower,upper.
// Dates are ISO, floats the shortest text that reads back to the same float, lines end with LF.
#include <string>

#include "results/analysis_result.h"

namespace serix {

std::string SeriesCsvText(const AnalysisResult& r);

// Whether any dimension carries a band (the lower and upper columns are written).
bool ResultHasBand(const AnalysisResult& r);

}  // namespace serix
