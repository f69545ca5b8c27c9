// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The largest count of records, series, periods or columns a run takes. Counts are 32-bit; one
// below the largest int so that every loop `for (i = 1; i <= n; ++i)` ends.
#include <cstdint>
#include <limits>

namespace serix {

inline constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max() - 1;

}  // namespace serix
