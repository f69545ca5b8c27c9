#include "prep/obs_key.h"

#include <cmath>

namespace serix {

std::optional<std::int64_t> ComposeObsKey(double base, std::int32_t series) {
    // Below 2^40 the double sum is exact; anything larger cannot fit 32 bits anyway.
    if (!(std::fabs(base) < 1099511627776.0)) return std::nullopt;
    const double key = base + 100000.0 * static_cast<double>(series);
    if (!(key >= -2147483648.0 && key <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int64_t>(key);
}

}  // namespace serix
