// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state-space smoothing of a dimension's averaged estimate over the item readings themselves.
#include "state/run_state.h"

namespace serix {

// Replaces Latent(3, 1..NumPeriods), the average of the two passes, by a Kalman smoothing of the
// readings: each reading of a series is taken as offset + slope x latent + noise, the series'
// offset, slope and noise variance regressed on the current estimate; a period's readings combine
// into one reading of known precision, to which the state-space models are fitted by their
// likelihood. The regressions and the smoothing alternate for a few rounds. The column is left as
// it is when it has no spread or no series leaves a noise variance to weight by.
void SmoothOverReadings(RunState& st);

}  // namespace serix
