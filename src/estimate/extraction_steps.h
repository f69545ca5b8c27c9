// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of an extraction around the recursion itself, shared by the sparse and the literal
// form so that the two differ only in how a pass visits the period pairs.
#include <string>

#include "state/run_state.h"

namespace serix::extraction {

// Sets the caption and dimensions Latent and DyadsPerPeriod for the current NumPeriods. False
// when there is no period to estimate (column 3 is then the current one and nothing else runs).
bool BeginExtraction(RunState& st);

// Makes col the current column and sets the pass's fixed end: the forward pass starts at 100,
// the backward pass at the forward value of the last period.
void StartPass(RunState& st, int col);

// Smoothing, exponential or state-space (or rates 1 when it is off), then the chart of the pass. The pass's values, and
// then the smoothed ones, must be finite: the first that is not ends the run, naming its period.
void EndPass(RunState& st);

// "iteration 3 of dimension 1": where in the run an estimate is formed, for messages.
std::string IterationText(const RunState& st);

// Column 3: the mean of the two passes on the output metric.
void AverageAndRescale(RunState& st);

}  // namespace serix::extraction
