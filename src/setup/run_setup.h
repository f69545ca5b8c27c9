// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "OK" of the options panel: the date range, the number of periods, the period labels and the
// estimation's starting values.
#include "state/run_state.h"

namespace serix {

// Everything "OK" does before the data are read; checks the entries and ends the run with a
// message that names the entry when one cannot make a run.
void SetupRun(RunState& st);

}  // namespace serix
