// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/date_order.h"

namespace serix {

namespace {

// Works out the order of day, month and year from a strftime-style format string.
// DateOrderOfFormat walks the conversions, PartOfConversion sorts each letter into a date part,
// and a part is ranked when it is first met. Only these ranks decide the result, so literal text
// between conversions has no effect.
enum class Part { None, Day, Month, Year };

Part PartOfConversion(char c) {
    switch (c) {
        case 'd': case 'e': return Part::Day;
        case 'm': case 'b': case 'B': case 'h': return Part::Month;
        case 'y': case 'Y': case 'C': case 'G': case 'g': return Part::Year;
        default: return Part::None;
    }
}

}  // namespace

DateOrder DateOrderOfFormat(std::string_view format) {
    int day = -1, month = -1, year = -1;
    int seen = 0;
    // A repeated part keeps its first rank; "%d/%m/%Y" gives day 0, month 1, year 2.
    auto note = [&seen](int& pos) {
        if (pos < 0) pos = seen++;
    };
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t j = i + 1;
        if (format[j] == '%') {  // a literal percent sign
            i = j;
            continue;
        }
        if ((format[j] == 'E' || format[j] == 'O') && j + 1 < format.size()) ++j;  // modifiers
        const char c = format[j];
        if (c == 'D') {  // %m/%d/%y
            note(month), note(day), note(year);
        } else if (c == 'F') {  // %Y-%m-%d
            note(year), note(month), note(day);
        } else {
            switch (PartOfConversion(c)) {
                case Part::Day: note(day); break;
                case Part::Month: note(month); break;
                case Part::Year: note(year); break;
                case Part::None: break;
            }
        }
        i = j;
    }
    // A format lacking any of the three parts falls back to month first, whatever order the others
    // have.
    if (day < 0 || month < 0 || year < 0) return DateOrder::MonthDayYear;
    if (year < month && year < day) return DateOrder::YearMonthDay;
    if (day < month) return DateOrder::DayMonthYear;
    return DateOrder::MonthDayYear;
}

}  // namespace serix
