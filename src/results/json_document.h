// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON library behind one name: nlohmann-json with keys kept in the order they were set and
// floats held as float, and our own writing of it, so that a float is written as the shortest
// text that reads back to the same float (std::to_chars) and a float that is not a number as
// null.
#include <nlohmann/json.hpp>
#include <string>

namespace serix {

using JsonDocument = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                          std::uint64_t, float>;

// The document as text, indented by two spaces per level, ending with a line feed. Texts that
// are not UTF-8 (names from an input file) have their stray bytes replaced.
std::string JsonText(const JsonDocument& doc);

}  // namespace serix
