// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-number conversions: nearest, a half to the even neighbour; 16-bit fields are checked
// where values enter them.
#include <cstdint>
#include <string>

namespace serix {

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4). The current rounding mode is never
// changed by the program, so nearbyint rounds to nearest even.
double RoundHalfEven(double x);

// x rounded half-even; raises the overflow failure, naming `what`, when it does not fit.
int ToInt16(double x, const std::string& what);
std::int32_t ToInt32(double x, const std::string& what);

inline bool FitsInt16(long long v) { return v >= -32768 && v <= 32767; }

}  // namespace serix
