// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Period keys and the case-weighted averages per series and period.
#include "state/run_state.h"

namespace serix {

// ObsKey(i) := PeriodOf(ObsDate(i)) + PeriodKeyScale x ObsSeries(i) for the records in range.
void AssignPeriodKeys(RunState& st);

// Fills SeriesMatrix with the case-weighted mean of each series' readings per period (a cell for
// each series and period read, reading or not, is kept only if it is a reading), and puts the name
// of series s into ObsName(s). A record whose period lies outside 1..NumPeriods takes no part.
// Cases adding up to 0 end the run.
void AggregateSeries(RunState& st);

}  // namespace serix
