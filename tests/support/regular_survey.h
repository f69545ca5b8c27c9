// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A survey file read at regular intervals: five items, each read every `stepDays` days from
// `first` to `last` (ISO dates), following one smooth underlying series, with a header line.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/day_serial.h"

namespace serix::testing {

inline std::string RegularSurvey(CivilDate first, CivilDate last, int stepDays) {
    const std::int32_t from = SerialFromDate(first.year, first.month, first.day);
    const std::int32_t to = SerialFromDate(last.year, last.month, last.day);
    std::string text = "Item,Date,Value,N\n";
    for (int item = 1; item <= 5; ++item) {
        for (std::int32_t day = from + item - 1; day <= to; day += stepDays) {
            const double mood = 8 * std::sin((day - from) / 300.0) + 3 * std::cos((day - from) / 47.0);
            const double value = 50 + (item % 2 == 0 ? -1 : 1) * (0.5 + 0.1 * item) * mood + ((day * 7 + item) % 5) * 0.3;
            char line[96];
            std::snprintf(line, sizeof line, "item%d,%s,%.1f,%d\n", item, IsoDateText(day).c_str(), value,
                          600 + (day % 13) * 20);
            text += line;
        }
    }
    return text;
}

}  // namespace serix::testing
