// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rescaling of each series to mean 100 and standard deviation 10 over its periods with data.
#include "state/run_state.h"

namespace serix {

// Sets SeriesMean and SeriesSD for s = 1..NumSeries and rescales every reading (any value but 0) of
// series with a deviation; a series with fewer than two readings gets mean 100, deviation 0 and keeps its cells.
void StandardizeSeries(RunState& st);

}  // namespace serix
