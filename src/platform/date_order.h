// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field order of a date text, read from a strftime-style date format ("%m/%d/%y",
// "%d.%m.%Y", "%Y-%m-%d", ...).
#include <string_view>

#include "platform/date_text.h"

namespace serix {

// The order in which the format names day, month and year; MonthDayYear when the format does not
// name all three.
DateOrder DateOrderOfFormat(std::string_view format);

}  // namespace serix
