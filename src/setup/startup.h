// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's start-up and "OK" without the window: the same steps in the same order for the Qt
// window, serix-batch and the tests.
#include <memory>
#include <string>

#include "state/run_state.h"

namespace serix {

// Load: records the input file, splits its path, asks the output root (the default answer is the
// file name before its first "."), and reads the file (ASCII input: its first pass; records given
// in memory, kFileRecords: Settings.Memory, which the caller sets first).
void LoadInput(RunState& st, const std::string& inputPath, int fileKind);

// "Query Subtopics" (Stata and worksheet input): QueryDone, the case selection, then BeginEnd so
// that the panel's fields follow the records kept.
void RunCaseSelection(RunState& st);

// Whether a run keeps its prepared series for a band computed after it.
enum class KeepForBand { No, Yes };

// "OK" of the options panel, step by step: run setup, reading (an ASCII file's second pass), the
// series list, the prepared series and the estimation with its report. Returns the prepared series
// the band resamples when asked to keep them (else null): plain runs keep no copy.
std::shared_ptr<const PreparedSeries> StartAnalysis(RunState& st, KeepForBand keep = KeepForBand::No);

}  // namespace serix
