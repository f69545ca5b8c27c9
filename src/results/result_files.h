// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extra result files beside the report: where they go and how they are written.
#include <string>

#include "results/analysis_result.h"

namespace serix {

// InputDir + root + suffix: beside the .log of a run that wrote its files (".series.csv",
// ".json").
std::string PathBesideLog(const AnalysisResult& r, const std::string& suffix);

// Raises a file failure when `path`, or the temporary file it is written to, names the run's input
// file, its .log or its .Prn.
void CheckNotRunFile(const AnalysisResult& r, const std::string& path);

// Writes the text whole, or nothing: into a temporary file beside `path` that then replaces it.
// Refuses (as a file failure naming both) a path that is the input file, the .log or the .Prn.
void WriteResultFile(const AnalysisResult& r, const std::string& path, const std::string& text);

}  // namespace serix
