#pragma once
// The JSON library behind one name: nlohmann-json with keys in the order they were set and
// floats held as float, so that a number is written as the shortest text that reads back to
// the same float (and read back as one).
#include <nlohmann/json.hpp>

namespace serix {

using JsonDocument = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                          std::uint64_t, float>;

}  // namespace serix
