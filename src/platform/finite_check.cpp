#include "platform/finite_check.h"

#include <charconv>
#include <cmath>

#include "platform/failure.h"

namespace serix {

std::string FloatText(double value) {
    if (std::isnan(value)) return "nan";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

void RaiseNotFinite(const std::string& what, double value, const std::string& step) {
    RaiseOverflow(what + " is " + FloatText(value) + ", no longer a finite number, in " + step + ".");
}

int FirstNotFinite(const float* values, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (!std::isfinite(values[i])) return i;
    return 0;
}

}  // namespace serix
