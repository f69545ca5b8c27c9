// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stata dates by their display format: a daily date (%td, and %d of old releases) counts days
// from 1 January 1960; the other date formats count milliseconds (%tc, and %tC with leap seconds),
// weeks (%tw), months (%tm), quarters (%tq), half-years (%th) or years (%ty) and are taken to the
// day on which their period starts.
#include <optional>
#include <string_view>

namespace serix {

enum class StataDateUnit { Day, Millisecond, LeapMillisecond, Week, Month, Quarter, HalfYear, Year };

// The unit of a display format; Day for daily and for every format that is not a date format.
StataDateUnit StataDateUnitOf(std::string_view format);

// The day serial (30 December 1899 is day 0) on which the period of value x starts; nullopt when
// x is not finite or its day lies beyond the years the program can hold.
std::optional<double> StataPeriodStart(double x, StataDateUnit unit);

}  // namespace serix
