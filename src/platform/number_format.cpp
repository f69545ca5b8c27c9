// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/number_format.h"

#include <cmath>

#include "platform/decimal_rounding.h"
#include "platform/number_text.h"

namespace serix {

namespace {

bool IsPlaceholder(char c) { return c == '#' || c == '0'; }

// A value that no pattern can show; written so that programs reading the series file still
// recognise it.
std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return NonFiniteText(value);

    const std::size_t point = pattern.find('.');
    const bool hasPoint = point != std::string_view::npos;
    const std::string_view head = pattern.substr(0, point);
    const std::string_view tail = hasPoint ? pattern.substr(point + 1) : std::string_view();

    int decimals = 0;
    for (char c : tail) decimals += IsPlaceholder(c) ? 1 : 0;

    const RoundedDigits r = RoundMagnitude(std::fabs(value), decimals);

    // Positions after the point from the last one kept on: a "#" is dropped where it would
    // write a trailing zero, a "0" is always written.
    int keptDecimals = 0;
    {
        int position = 0;
        for (char c : tail) {
            if (!IsPlaceholder(c)) continue;
            if (c == '0' || r.fraction[static_cast<std::size_t>(position)] != '0') keptDecimals = position + 1;
            ++position;
        }
    }

    const std::size_t lastHeadPlaceholder = head.find_last_of("#0");
    std::string wholeText = r.whole;
    if (wholeText.empty() && lastHeadPlaceholder != std::string_view::npos && head[lastHeadPlaceholder] == '0') {
        wholeText = "0";
    }

    std::string out;
    if (value < 0 && !r.IsZero()) out += '-';

    bool wholeWritten = false;
    for (char c : head) {
        if (!IsPlaceholder(c)) {
            out += c;
        } else if (!wholeWritten) {
            out += wholeText;
            wholeWritten = true;
        }
    }
    // A pattern with no position before its point still shows the digits of the whole part.
    if (!wholeWritten) out += wholeText;

    if (hasPoint) {
        out += '.';
        int position = 0;
        for (char c : tail) {
            if (!IsPlaceholder(c)) {
                out += c;
                continue;
            }
            if (position < keptDecimals) out += r.fraction[static_cast<std::size_t>(position)];
            ++position;
        }
    }
    return out;
}

std::string FormatRight(double value, std::string_view pattern, int width) {
    if (width <= 0) return std::string();
    const std::string text = FormatNumber(value, pattern);
    const std::size_t w = static_cast<std::size_t>(width);
    if (text.size() >= w) return text.substr(0, w);
    return std::string(w - text.size(), ' ') + text;
}

std::string FormatCountRight(double value, std::string_view pattern, int width) {
    const std::string text = FormatNumber(value, pattern);
    const std::size_t lastDigit = text.find_last_of("0123456789");
    const std::size_t digits = lastDigit == std::string::npos ? 0 : lastDigit + 1;
    if (digits <= static_cast<std::size_t>(width < 0 ? 0 : width)) return FormatRight(value, pattern, width);
    return text.substr(0, digits);
}

std::string LogNumber(long long value) {
    // A negative number's sign takes the place of the leading space.
    return (value < 0 ? IntText(value) : " " + IntText(value)) + " ";
}

}  // namespace serix
