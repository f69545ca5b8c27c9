// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prepared series of a run, kept for its band, and a run state made again from them.
#include <memory>
#include <vector>

#include "state/run_state.h"

namespace serix {

// The screened series (their readings, names, means and deviations) and the settings and
// starting values the estimation begins from; taken after PrepareSeries, before the estimation.
std::shared_ptr<const PreparedSeries> KeepPreparedSeries(const RunState& st);

// A run state that estimates the prepared series numbered in `drawn` (repeats allowed), in that
// order, from the starting values a run of those series would have; it writes no file and forms
// no table. Raises Failure when their readings are more than a run can take. `values`, when given,
// replaces the prepared readings' values (in the order of prepared.Cells).
void RestorePreparedSeries(const PreparedSeries& prepared, const std::vector<int>& drawn, RunState& st,
                           const Vec1<float>* values = nullptr);

}  // namespace serix
