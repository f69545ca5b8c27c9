#include "platform/number_format.h"

#include <cmath>
#include <cstdio>

#include "platform/number_text.h"

namespace serix {

namespace {

bool IsPlaceholder(char c) { return c == '#' || c == '0'; }

// The magnitude of a value rounded to `decimals` places, halves away from zero, as decimal
// digits: `whole` without leading zeros (empty for a zero whole part), `fraction` exactly
// `decimals` long.
struct RoundedDigits {
    std::string whole;
    std::string fraction;
    bool IsZero() const { return whole.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

RoundedDigits RoundMagnitude(double magnitude, int decimals) {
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
