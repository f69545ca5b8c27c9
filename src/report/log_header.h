// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The head of the log: input file, selection, records, period, series, smoothing, heading.
#include "state/run_state.h"

namespace serix {

// Forms LogPath and PrnPath from InputDir and OutputRoot, creates the log and writes its head.
void WriteLogHeader(RunState& st);

// The period line of the head ("Period: 1990  to 2000  11  Time Points").
std::string PeriodLine(const RunSettings& s);

}  // namespace serix
