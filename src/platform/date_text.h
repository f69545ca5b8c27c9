// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion of date texts to day serials, as the system's regional settings read them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace serix {

// Order of the fields of a date text with "/" or "-" separators.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The order of the locale's short date format (LC_TIME); MonthDayYear in the C locale.
DateOrder SystemDateOrder();

// A date text as a whole day serial: three fields separated by "/" or "-", in `order`; a
// four-digit first field always means year-month-day. Two-digit years 00-29 are 20xx, 30-99 19xx.
// A time of day after the date (separated by a space or "T") is dropped. nullopt when the text is
// not a valid date.
std::optional<std::int32_t> ParseDateText(std::string_view text, DateOrder order);
std::optional<std::int32_t> ParseDateText(std::string_view text);  // the system's order

// The forms a date text may take in `order`, for messages: "month/day/year or year-month-day".
const char* DateOrderText(DateOrder order);

}  // namespace serix
