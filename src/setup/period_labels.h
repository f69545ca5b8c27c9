// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time label of every period: year plus month / 100, year plus quarter / 10, or the first
// year of an annual or multi-year period.
#include "state/run_state.h"

namespace serix {

// Fills PeriodLabel(1..NumPeriods) from the settings that run setup has fixed.
void FillPeriodLabels(RunSettings& s);

}  // namespace serix
