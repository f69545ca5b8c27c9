// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which cells of the series matrix are readings. A cell of 0 is no reading, as the file formats
// of old rely on; with RunSettings::KeepZeros the aggregation marks a cell whose case-weighted
// mean is exactly 0 as -0.0f instead. The mark still compares equal to 0, so every step that
// knows nothing of kept zeros treats it as before, and the standardization turns it into a value
// like any other reading's, which every later step reads as a reading.
#include <cmath>

namespace serix {

inline constexpr float kKeptZeroCell = -0.0f;

inline bool IsReading(float cell, bool keepZeros) { return cell != 0.0f || (keepZeros && std::signbit(cell)); }

}  // namespace serix
