// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines the estimation driver writes: iteration history, loadings table, dimension
// information, the series file and the closing metric lines.
#include <string>

#include "state/run_state.h"

namespace serix {

// Length of the longest series name among 1..NumSeries (ObsName).
int NameWidth(const RunState& st);

// One line of the iteration history (58 characters).
std::string IterationLine(const RunState& st, int itemCount, float reliability);

// The status text shown after each iteration.
std::string IterationStatus(const RunState& st);

// The heading of the loadings table (the lines before the first row).
void WriteLoadingsHeading(RunState& st, int nameWidth);

// The table row of series j.
std::string LoadingsRow(const RunState& st, int j, int nameWidth);

// The four dimension information lines (the first is empty).
void WriteDimensionInformation(RunState& st);

// With the state-space smoother, after the dimension information: the models and ratios of the
// last iteration's passes, "State-Space Fit: Forward local level ratio 0.0123, Backward AR(1)
// phi .950 ratio 0.4567".
std::string StateSpaceFitLine(const PassSmoothing& forward, const PassSmoothing& backward);
// One pass of that line: "local level ratio 0.0123".
std::string PassSmoothingText(const PassSmoothing& pass);

// At the end of a dimension: one empty log line, then the dimension's series file lines (the file
// is created at the end of the first dimension).
void WritePrnLines(RunState& st);

// The series file line of period p.
std::string PrnLine(const RunState& st, int p);

// After the last dimension: the weighted average metric lines.
void WriteMetricLines(RunState& st);

// When the report is complete: closes the log and the series file, each close checked, so that a
// file the system could not finish ends the run with its failure instead of passing for whole.
void CloseReportFiles(RunState& st);

}  // namespace serix
