// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The estimation driver: iterations per dimension until the loadings settle, and the report.
#include "state/run_state.h"

namespace serix {

void RunEstimation(RunState& st);

}  // namespace serix
