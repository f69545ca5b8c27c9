// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results as one JSON document (ROOT.json): the settings, every iteration line's figures,
// the items with their loadings, means and deviations, each dimension's information, the metric,
// the series as in the series CSV, the band's summary and the notes. Floats are written as the
// shortest text that reads back to the same float; a value that is not a number as null.
#include <string>

#include "results/analysis_result.h"

namespace serix {

std::string ResultsJsonText(const AnalysisResult& r);

}  // namespace serix
