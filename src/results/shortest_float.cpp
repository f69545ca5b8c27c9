/*
 * Calling to_chars with no format or precision makes the library choose the shortest round-trip
 * digits.
 */
#include "results/shortest_float.h"

#include <charconv>

namespace serix {

std::string ShortestFloatText(float value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

}  // namespace serix
