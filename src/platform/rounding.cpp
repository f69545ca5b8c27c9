// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rounding.h"

#include <cmath>

#include "platform/failure.h"

namespace serix {

// Rounds first and tests the range afterwards, so 32767.4 fits 16 bits while 32767.5, rounded to
// 32768, overflows.
double RoundHalfEven(double x) { return std::nearbyint(x); }

int ToInt16(double x, const std::string& what) {
    const double r = RoundHalfEven(x);
    // Written as a negated test so that NaN, which fails both comparisons, raises as well.
    if (!(r >= -32768.0 && r <= 32767.0)) RaiseOverflow(what + " does not fit 16 bits");
    return static_cast<int>(r);
}

std::int32_t ToInt32(double x, const std::string& what) {
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) RaiseOverflow(what + " does not fit 32 bits");
    return static_cast<std::int32_t>(r);
}

}  // namespace serix
