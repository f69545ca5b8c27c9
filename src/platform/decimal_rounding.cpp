// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/decimal_rounding.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace serix {

namespace {

#ifdef __SIZEOF_INT128__
using Wide = unsigned __int128;


Wide PowerOfTen(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

std::string DecimalText(Wide v) {
    if (v == 0) return std::string();
    char digits[40];
    int n = 0;
    for (; v != 0; v /= 10) digits[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    std::string text(static_cast<std::size_t>(n), '0');
    for (int i = 0; i < n; ++i) text[static_cast<std::size_t>(i)] = digits[n - 1 - i];
    return text;
}

#endif

}  // namespace

#ifdef __SIZEOF_INT128__
RoundedDigits RoundMagnitudeExactly(double magnitude, int decimals) {
    // magnitude = m x 2^e exactly, with m a whole number below 2^53 (and e <= 0 below 2^53).
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    const Wide scaled = static_cast<Wide>(m) * PowerOfTen(decimals);  // below 2^113
    Wide units = 0;
    if (shift <= 0) {
        units = scaled << -shift;
    } else if (shift < 128) {
        units = scaled >> shift;
        const Wide rest = scaled - (units << shift);
        if (rest >= (static_cast<Wide>(1) << (shift - 1))) ++units;  // a half goes up
    }  // else: below 2^-75 of a unit, which rounds to 0
    const Wide unit = PowerOfTen(decimals);
    RoundedDigits r;
    r.whole = DecimalText(units / unit);
    const std::string fractionDigits = DecimalText(units % unit);
    r.fraction = std::string(static_cast<std::size_t>(decimals) - fractionDigits.size(), '0') + fractionDigits;
    return r;
}
#else
// Without 128-bit whole numbers the printing way serves for every value.
RoundedDigits RoundMagnitudeExactly(double magnitude, int decimals) { return RoundMagnitudeByPrinting(magnitude, decimals); }
#endif

RoundedDigits RoundMagnitudeByPrinting(double magnitude, int decimals) {
    // Sixty printed places decide every tie exactly: a value near a tie of a pattern that keeps a
    // few places is a multiple of 2^-67 or coarser, so it is either the tie itself or more than
    // 10^-25 away from it, far beyond the place where printf rounds (half-even) its output.
    const int places = decimals < 60 ? 60 : decimals + 1;
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", places, magnitude)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", places, magnitude);
    text.pop_back();
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
    const char next = text[point + 1 + static_cast<std::size_t>(decimals)];
    if (next >= '5') {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }
    const std::size_t wholeLength = digits.size() - static_cast<std::size_t>(decimals);
    RoundedDigits r;
    r.whole = digits.substr(0, wholeLength);
    r.fraction = digits.substr(wholeLength);
    const std::size_t firstNonZero = r.whole.find_first_not_of('0');
    r.whole = firstNonZero == std::string::npos ? std::string() : r.whole.substr(firstNonZero);
    return r;
}

RoundedDigits RoundMagnitude(double magnitude, int decimals) {
    constexpr int kMostExactDecimals = 18;
    if (magnitude < 0x1p53 && decimals >= 0 && decimals <= kMostExactDecimals)
        return RoundMagnitudeExactly(magnitude, decimals);
    return RoundMagnitudeByPrinting(magnitude, decimals);
}

}  // namespace serix
