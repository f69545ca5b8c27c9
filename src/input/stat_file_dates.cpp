// SPDX-License-Identifier: GPL-3.0-or-later
// Dates of SPSS and SAS files: numbers whose variable has a date display format.
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "input/stat_file_reader.h"
#include "platform/day_serial.h"

namespace serix {

namespace {

// The format's name without its width and decimals ("EDATE10" -> "EDATE", "E8601DT19." -> "E8601DT").
std::string FormatName(std::string_view format) {
    while (!format.empty() && (std::isdigit(static_cast<unsigned char>(format.back())) || format.back() == '.'))
        format.remove_suffix(1);
    std::string name;
    for (char c : format) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// A base name alone or with one of the separator letters SAS adds (YYMMN, YYMMD, MMYYS, YYQC, ...).
bool OneOfWithSeparator(const std::string& name, std::initializer_list<const char*> bases) {
    for (const char* b : bases) {
        const std::string base = b;
        if (name == base) return true;
        if (name.size() == base.size() + 1 && name.compare(0, base.size(), base) == 0 &&
            std::string_view("BCDNPS").find(name.back()) != std::string_view::npos)
            return true;
    }
    return false;
}

bool StartsWith(const std::string& name, std::string_view prefix) { return name.compare(0, prefix.size(), prefix) == 0; }

// SAS datetime formats: their values count seconds. The national-language ones all begin with NLDATM.
bool IsSasDateTimeFormat(const std::string& name) {
    return StartsWith(name, "NLDATM") ||
           OneOf(name, {"DATETIME", "DATEAMPM", "DTDATE", "DTMONYY", "DTYEAR", "DTYYQC", "DTWKDATX", "MDYAMPM",
                        "E8601DT", "E8601DX", "E8601DZ", "E8601DN", "B8601DT", "B8601DX", "B8601DZ", "B8601DN",
                        "IS8601DT", "IS8601DZ", "IS8601DN", "ND8601DT", "ND8601DZ", "ND8601DN", "EURDFDT"});
}

// SAS date formats: their values count days. The national-language ones all begin with NLDATE,
// the European ones (but EURDFDT, a datetime) with EURDF.
bool IsSasDateFormat(const std::string& name) {
    return StartsWith(name, "NLDATE") || (StartsWith(name, "EURDF") && name != "EURDFDT") ||
           OneOfWithSeparator(name, {"DDMMYY", "MMDDYY", "YYMMDD", "MMYY", "YYMM", "YYQ", "YYQR"}) ||
           OneOf(name, {"DATE", "DAY", "DOWNAME", "JULDAY", "JULIAN", "MONNAME", "MONTH", "MONYY", "QTR", "QTRR",
                        "WEEKDATE", "WEEKDATX", "WEEKDAY", "WEEKU", "WEEKV", "WEEKW", "WORDDATE", "WORDDATX", "YEAR",
                        "YYMON", "YYWEEKU", "YYWEEKV", "YYWEEKW", "E8601DA", "B8601DA", "IS8601DA", "ND8601DA",
                        "MINGUO", "NENGO", "HDATE", "HEBDATE", "PDJULG", "PDJULI"});
}

constexpr double kSecondsPerDay = 86400.0;

std::optional<double> DayOf(double units, double perDay, std::int32_t epoch) {
    if (!std::isfinite(units)) return std::nullopt;
    return std::floor(units / perDay) + epoch;
}

}  // namespace

std::optional<double> StatFileDay(double value, std::string_view format, bool spss) {
    const std::string name = FormatName(format);
    if (spss) {
        // Every SPSS date and date-time format counts seconds from the start of the Gregorian calendar.
        if (OneOf(name, {"DATE", "ADATE", "EDATE", "SDATE", "JDATE", "DATETIME", "YMDHMS", "QYR", "MOYR", "WKYR"}))
            return DayOf(value, kSecondsPerDay, SerialFromDate(1582, 10, 14));
        return std::nullopt;
    }
    const std::int32_t sasEpoch = SerialFromDate(1960, 1, 1);
    if (IsSasDateTimeFormat(name)) return DayOf(value, kSecondsPerDay, sasEpoch);
    if (IsSasDateFormat(name)) return DayOf(value, 1.0, sasEpoch);
    return std::nullopt;
}

}  // namespace serix
