// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion of texts to numbers, independent of the locale. Leading and trailing spaces are
// allowed; anything else that is not part of the number makes the conversion fail.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace serix {

// A decimal number (one optional sign, digits, optional point and exponent) as a 32-bit float,
// correctly rounded; nullopt when the text is not such a number.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// A whole number written with one optional sign and digits only; nullopt otherwise (also on overflow
// of 64 bits).
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// Decimal digits of v, with a leading "-" when negative.
std::string IntText(long long v);

// The shortest decimal text that reads back as x at its own width, whatever the locale: "54.321",
// "1e-07", "-0"; "nan", "inf" or "-inf" for a value that is not a finite number. The one
// shortest-text rule of messages, item names and the result writers.
std::string ShortestText(double x);
std::string ShortestFloatText(float x);

std::string_view TrimSpaces(std::string_view text);

}  // namespace serix
