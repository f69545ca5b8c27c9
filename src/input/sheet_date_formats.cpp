// SPDX-License-Identifier: GPL-3.0-or-later
// Which number formats of a workbook show dates: the spreadsheet library hands over numbers and
// the format of each cell, and a date is a number shown as one.
#include <cctype>

#include "input/sheet_reader.h"

namespace serix {

bool IsBuiltInDateFormat(std::size_t id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

bool IsDateFormatCode(std::string_view code) {
    // Only the first section (positive numbers) counts; quoted texts, escaped characters and
    // [colour] or [$-locale] brackets hold no date parts.
    bool day = false, month = false, year = false, hourOrSecond = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';') break;
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
            continue;
        }
        if (c == '\\' || c == '_' || c == '*') {
            ++i;
            continue;
        }
        if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
            continue;
        }
        switch (std::tolower(static_cast<unsigned char>(c))) {
            case 'd': day = true; break;
            case 'm': month = true; break;
            case 'y': year = true; break;
            case 'h': case 's': hourOrSecond = true; break;
            default: break;
        }
    }
    // "m" next to hours or seconds is minutes: a time format, unless a day or year is shown too.
    return day || year || (month && !hourOrSecond);
}

}  // namespace serix
