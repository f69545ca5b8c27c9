// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exponential smoothing of one Latent column with a searched rate between 0.5 and 1.
#include "state/run_state.h"

namespace serix {

// Smooths Latent(LatentColumn, 1..NumPeriods) in place; rate receives the chosen rate.
void SmoothLatent(RunState& st, float& rate);

}  // namespace serix
