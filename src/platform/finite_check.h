// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sums, means, deviations and latent values that are no longer finite: float arithmetic gives
// infinity or NaN without a word, and every later step would carry it into the report. Each step
// checks its results once it has formed them (after a loop, not inside it) and ends the run with
// a message that names the quantity, its value and the step.
#include <string>

namespace serix {

// "Overflow: WHAT is VALUE, no longer a finite number, in STEP."
[[noreturn]] void RaiseNotFinite(const std::string& what, double value, const std::string& step);

// The first index i in first..last with values[i] not finite; 0 when all are finite.
int FirstNotFinite(const float* values, int first, int last);

// A value's shortest text, with one spelling of NaN whatever its sign: 1e+20, inf, -inf, nan.
std::string FloatText(double value);

}  // namespace serix
