// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/number_text.h"

#include <charconv>

namespace serix {

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

namespace {

// from_chars accepts "inf" and "nan" and rejects a leading "+": neither is what a data file means.
bool PlainNumberText(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return false;
    }
    return true;
}

// One leading sign at most. from_chars takes a "-" but no "+", so a "+" is dropped first; what
// follows a sign must then not be a sign again, or "+-55" would read as -55.
bool TakeOneSign(std::string_view& t) {
    std::string_view rest = t;
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        rest = t;
    } else if (!t.empty() && t.front() == '-') {
        rest = t.substr(1);
    }
    return !rest.empty() && rest.front() != '+' && rest.front() != '-';
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    std::string_view t = TrimSpaces(text);
    if (!PlainNumberText(t) || !TakeOneSign(t)) return std::nullopt;
    T v{};
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    std::string_view t = TrimSpaces(text);
    if (!TakeOneSign(t)) return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::string IntText(long long v) { return std::to_string(v); }

namespace {

template <class Number>
std::string Shortest(Number x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

}  // namespace

std::string ShortestText(double x) { return Shortest(x); }
std::string ShortestFloatText(float x) { return Shortest(x); }

}  // namespace serix
