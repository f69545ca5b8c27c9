// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/date_text.h"

#include <langinfo.h>

#include <chrono>
#include <string>

#include "platform/date_order.h"
#include "platform/day_serial.h"

namespace serix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first position of a character of `set` in t: a plain loop, as the library's find_first_of
// searches the set anew for every character of the text.
std::size_t FindAny(std::string_view t, std::string_view set) {
    for (std::size_t i = 0; i < t.size(); ++i)
        for (char c : set)
            if (t[i] == c) return i;
    return std::string_view::npos;
}

bool AllDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (!IsDigit(c)) return false;
    return true;
}

// Digits only, at most maxDigits of them (so the value always fits an int).
std::optional<int> Field(std::string_view t, std::size_t maxDigits) {
    if (!AllDigits(t) || t.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : t) v = v * 10 + (c - '0');
    return v;
}

std::optional<int> YearField(std::string_view t) {
    const auto v = Field(t, 4);
    if (!v) return std::nullopt;
    if (t.size() <= 2) return *v < 30 ? 2000 + *v : 1900 + *v;  // a two-digit year
    return v;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// A UTC offset closing a time of day, "+01:00", "-0500" or "+01" (as pandas, R and ISO 8601
// write one), is cut off t. The date stays the one written, the day of the reading where it was.
void DropUtcOffset(std::string_view& t) {
    const std::size_t sign = t.find_last_of("+-");
    if (sign == std::string_view::npos || t.substr(0, sign).find(':') == std::string_view::npos) return;
    std::string_view offset = t.substr(sign + 1);
    std::string_view minutes;
    if (offset.size() == 5 && offset[2] == ':') {
        minutes = offset.substr(3);
    } else if (offset.size() == 4) {
        minutes = offset.substr(2);
    } else if (offset.size() != 2) {
        return;
    }
    const auto hour = Field(offset.substr(0, 2), 2);
    const auto minute = minutes.empty() ? std::optional<int>(0) : Field(minutes, 2);
    if (!hour || !minute || *hour > 23 || *minute > 59) return;
    t = TrimBlanks(t.substr(0, sign));
}

// A time of day that may follow the date: H[:MM[:SS[.fraction]]] and an optional AM/PM (an hour
// alone only with AM/PM), or H:MM[:SS[.fraction]] and a UTC offset; after "T" also a closing "Z".
// Only its form is checked: it is dropped.
bool IsTimeOfDay(std::string_view t, bool isoForm) {
    t = TrimBlanks(t);
    if (isoForm && !t.empty() && (t.back() == 'Z' || t.back() == 'z')) t.remove_suffix(1);
    DropUtcOffset(t);
    bool twelveHour = false;
    if (t.size() >= 2 && (EqualsNoCase(t.substr(t.size() - 2), "AM") || EqualsNoCase(t.substr(t.size() - 2), "PM"))) {
        twelveHour = true;
        t = TrimBlanks(t.substr(0, t.size() - 2));
    }
    std::size_t colon = t.find(':');
    const auto hour = Field(t.substr(0, colon), 2);
    if (!hour) return false;
    if (twelveHour ? (*hour < 1 || *hour > 12) : *hour > 23) return false;
    if (colon == std::string_view::npos) return twelveHour;
    t.remove_prefix(colon + 1);
    colon = t.find(':');
    const std::string_view minuteText = t.substr(0, colon);
    const auto minute = Field(minuteText, 2);
    if (!minute || minuteText.size() != 2 || *minute > 59) return false;
    if (colon == std::string_view::npos) return true;
    t.remove_prefix(colon + 1);
    const std::size_t point = t.find('.');
    const std::string_view secondText = t.substr(0, point);
    const auto second = Field(secondText, 2);
    if (!second || secondText.size() != 2 || *second > 59) return false;
    return point == std::string_view::npos || AllDigits(t.substr(point + 1));
}

int DaysInMonth(int year, int month) {
    namespace chr = std::chrono;
    const chr::year_month_day_last last{chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

}  // namespace

DateOrder SystemDateOrder() {
    const char* format = nl_langinfo(D_FMT);
    return DateOrderOfFormat(format == nullptr ? std::string_view() : std::string_view(format));
}

std::optional<std::int32_t> ParseDateText(std::string_view text, DateOrder order) {
    text = TrimBlanks(text);
    // The date ends at the first space or "T"; what follows must be a time of day.
    const std::size_t end = FindAny(text, " \tTt");
    std::string_view date = text.substr(0, end);
    if (end != std::string_view::npos) {
        const bool isoForm = text[end] == 'T' || text[end] == 't';
        if (!IsTimeOfDay(text.substr(end + 1), isoForm)) return std::nullopt;
    }

    const std::size_t sep1 = FindAny(date, "/-");
    if (sep1 == std::string_view::npos) return std::nullopt;
    const char sep = date[sep1];
    const std::size_t sep2 = date.find(sep, sep1 + 1);
    if (sep2 == std::string_view::npos) return std::nullopt;
    const std::string_view f1 = date.substr(0, sep1);
    const std::string_view f2 = date.substr(sep1 + 1, sep2 - sep1 - 1);
    const std::string_view f3 = date.substr(sep2 + 1);
    // Both separators the same, and nothing but digits in the fields.
    if (FindAny(f3, "/-") != std::string_view::npos) return std::nullopt;

    if (f1.size() == 4) order = DateOrder::YearMonthDay;
    std::optional<int> year, month, day;
    switch (order) {
        case DateOrder::MonthDayYear: month = Field(f1, 2), day = Field(f2, 2), year = YearField(f3); break;
        case DateOrder::DayMonthYear: day = Field(f1, 2), month = Field(f2, 2), year = YearField(f3); break;
        case DateOrder::YearMonthDay: year = YearField(f1), month = Field(f2, 2), day = Field(f3, 2); break;
    }
    if (!year || !month || !day) return std::nullopt;
    if (*month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    return SerialFromDate(*year, *month, *day);
}

std::optional<std::int32_t> ParseDateText(std::string_view text) { return ParseDateText(text, SystemDateOrder()); }

const char* DateOrderText(DateOrder order) {
    switch (order) {
        case DateOrder::DayMonthYear: return "day/month/year or year-month-day";
        case DateOrder::YearMonthDay: return "year-month-day";
        case DateOrder::MonthDayYear: break;
    }
    return "month/day/year or year-month-day";
}

}  // namespace serix
