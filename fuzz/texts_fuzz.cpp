// SPDX-License-Identifier: GPL-3.0-or-later
// The date and number texts over arbitrary bytes. Whatever they are given, the parsers agree with
// each other and with what they read back: a whole number reads as the same real number, a
// float as the double it rounds from, a date as a day of the years 0 to 9999 that its ISO text
// gives again; the report's number patterns round within half a unit of their last place.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/date_text.h"
#include "platform/day_serial.h"
#include "platform/number_format.h"
#include "platform/number_text.h"

namespace {

[[noreturn]] void Wrong(std::string_view text, const std::string& what) {
    std::fprintf(stderr, "\"%.*s\": %s\n", static_cast<int>(text.size()), text.data(), what.c_str());
    std::abort();
}

void Numbers(std::string_view t) {
    const std::optional<float> f = serix::ParseFloat(t);
    const std::optional<double> d = serix::ParseDouble(t);
    const std::optional<std::int64_t> w = serix::ParseWholeNumber(t);
    if (f && !d) Wrong(t, "a float but no double");
    if (f) {
        // The float is the double rounded once more, so at most one float step away from it.
        const float step = std::nextafter(std::fabs(*f), std::numeric_limits<float>::infinity()) - std::fabs(*f);
        if (std::fabs(static_cast<double>(*f) - *d) > step) Wrong(t, "the float is far from the double");
        char back[64];
        const auto end = std::to_chars(back, back + sizeof back, *f).ptr;
        if (serix::ParseFloat(std::string_view(back, static_cast<std::size_t>(end - back))) != *f)
            Wrong(t, "the float does not read back from its shortest text");
    }
    if (w && (!d || (std::llabs(*w) < (std::int64_t{1} << 53) && *d != static_cast<double>(*w))))
        Wrong(t, "a whole number that reads otherwise as a real one");
    // One sign at most, before the digits.
    const std::string_view trimmed = serix::TrimSpaces(t);
    if (trimmed.size() >= 2 && (trimmed[0] == '+' || trimmed[0] == '-') && (trimmed[1] == '+' || trimmed[1] == '-') &&
        (f || d || w))
        Wrong(t, "two signs read as a number");
}

void Dates(std::string_view t) {
    for (const serix::DateOrder order :
         {serix::DateOrder::MonthDayYear, serix::DateOrder::DayMonthYear, serix::DateOrder::YearMonthDay}) {
        const std::optional<std::int32_t> day = serix::ParseDateText(t, order);
        if (!day) continue;
        const serix::CivilDate c = serix::DateOfSerial(*day);
        // A year field has at most four digits; three ("1/5/990") give a year below 1000 as
        // written, down to year 0, which the run's range later refuses with its own message.
        if (c.year < 0 || c.year > 9999 || serix::SerialFromDate(c.year, c.month, c.day) != *day)
            Wrong(t, "the day " + std::to_string(*day) + " is no date of the years 0 to 9999");
        const std::string iso = serix::IsoDateText(*day);
        if (serix::ParseDateText(iso, order) != day) Wrong(t, "the day's ISO text " + iso + " reads otherwise");
    }
}

// The input's first eight bytes as a double, formatted by every pattern of the report.
void Patterns(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return;
    double value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value) || std::fabs(value) > 1e30) return;
    for (const char* pattern : {"###0.000", "#####0", "##.000", "######.000", "#.0000", "#.000", "###.##", "###.00"}) {
        const std::string text = serix::FormatNumber(value, pattern);
        const char* point = std::strchr(pattern, '.');
        const int decimals = point == nullptr ? 0 : static_cast<int>(std::strlen(point + 1));
        const std::optional<double> back = serix::ParseDouble(text == "." || text.empty() ? "0" : text);
        if (!back) Wrong(text, std::string("is what ") + pattern + " made, and no number");
        const double half = 0.5 * std::pow(10.0, -decimals);
        if (std::fabs(*back - value) > half * (1 + 1e-9) + std::fabs(value) * 1e-15)
            Wrong(text, std::string("is what ") + pattern + " made of " + std::to_string(value));
        if (*back == 0.0 && text.find('-') != std::string::npos) Wrong(text, "a zero with a minus sign");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Numbers(text);
    Dates(text);
    Patterns(data, size);
    return 0;
}
