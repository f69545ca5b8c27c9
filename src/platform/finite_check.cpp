// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/finite_check.h"

#include <cmath>

#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

// Finds and reports float results that are no longer finite; the report goes through
// RaiseOverflow, so it carries the Arithmetic kind.
std::string FloatText(double value) { return std::isnan(value) ? "nan" : ShortestText(value); }

void RaiseNotFinite(const std::string& what, double value, const std::string& step) {
    RaiseOverflow(what + " is " + FloatText(value) + ", no longer a finite number, in " + step + ".");
}

// Ranges must start at 1 or above, as a hit at index 0 would read as all finite.
int FirstNotFinite(const float* values, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (!std::isfinite(values[i])) return i;
    return 0;
}

}  // namespace serix
