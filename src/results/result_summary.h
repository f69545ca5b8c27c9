// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few lines that sum up a run, as the results window, Python's repr and R's print show them.
#include <string>

#include "results/analysis_result.h"

namespace serix {

// Two lines, joined by "\n" without a final one: the aggregation, the periods and their first
// and last labels, the dimensions, items and records; then the weighted average metric.
std::string ResultSummaryText(const AnalysisResult& r);

}  // namespace serix
