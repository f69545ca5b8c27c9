// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number patterns of the report ("###0.000", "##.000", "###", ...) and fixed-width fields.
#include <string>
#include <string_view>

namespace serix {

// The value formatted by the pattern: rounded (on its exact binary value, halves away from zero)
// to as many decimals as the pattern has positions after its point; all digits of the whole
// part; a "0" for a zero whole part only when the last position before the point is "0"; "0"
// positions after the point always written, "#" positions except as trailing zeros; other pattern
// characters copied. A value that rounds to zero gets no minus sign.
std::string FormatNumber(double value, std::string_view pattern);

// The formatted text right-aligned in exactly `width` characters; a longer text keeps its first
// `width` characters.
std::string FormatRight(double value, std::string_view pattern, int width);

// The same for counts: the text is cut to `width` characters only as far as its last digit, so a
// count too large for its field widens the field instead of losing digits.
std::string FormatCountRight(double value, std::string_view pattern, int width);

// A whole number as the log header prints numbers: a space (or "-") before the digits, a space
// after.
std::string LogNumber(long long value);

}  // namespace serix
