// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state-space smoothing of one pass of the extraction, in place of its exponential smoothing.
#include <string>

#include "state/run_state.h"

namespace serix {

// Replaces Latent(LatentColumn, 1..NumPeriods) by its Kalman smoothing, each period's reading
// weighted by the number of series read in it; rate receives the fitted model's phi (1 for the
// local level). A column with fewer than 3 periods read or no spread is left as it is (rate 1); one
// whose likelihood cannot be formed keeps the exponential smoothing. Either makes a note, once per
// dimension and pass. The outcome goes to SmoothingF or SmoothingB.
void SmoothStateSpacePass(RunState& st, float& rate);

// A note of the state-space smoother made once per dimension and finding (`what`, which names
// the dimension): the iterations repeat the same finding, and the note names the first.
void NoteStateSpaceOnce(RunState& st, NoteKind kind, const std::string& what);

}  // namespace serix
