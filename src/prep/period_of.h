// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Period mapping under the run settings.
#include "state/run_state.h"

namespace serix {

// Moves October to December to January (first quarter) of the following year.
void EccentricShift(int& year, int& month, int& quarter);

// The period number of a day serial (1 for the period that holds BeginDate); not limited to
// 1..NumPeriods.
int PeriodOf(const RunSettings& settings, float date);

}  // namespace serix
