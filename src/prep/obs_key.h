#pragma once
// The ordering key of a record: a day or period number + 100000 x series number.
#include <cstdint>
#include <optional>

namespace serix {

// Formed exactly (never in float, which loses whole days once keys pass 2^24); nullopt when the
// key does not fit 32 bits or the base is not a finite number.
std::optional<std::int64_t> ComposeObsKey(double base, std::int32_t series);

}  // namespace serix
