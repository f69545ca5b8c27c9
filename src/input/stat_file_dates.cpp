// Dates of SPSS and SAS files: numbers whose variable has a date display format.
#include <cctype>
#include <cmath>
#include <string>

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
    if (OneOf(name, {"DATETIME", "DATEAMPM", "DTDATE", "DTMONYY", "DTYEAR", "DTWKDATX", "MDYAMPM", "E8601DT",
                     "B8601DT", "IS8601DT", "E8601DZ", "B8601DZ", "IS8601DZ", "NLDATM", "NLDATMAP"}))
        return DayOf(value, kSecondsPerDay, sasEpoch);
    if (OneOf(name, {"DATE", "DAY", "DDMMYY", "DDMMYYB", "DDMMYYC", "DDMMYYD", "DDMMYYN", "DDMMYYP", "DDMMYYS",
                     "MMDDYY", "MMDDYYB", "MMDDYYC", "MMDDYYD", "MMDDYYN", "MMDDYYP", "MMDDYYS", "YYMMDD",
                     "YYMMDDB", "YYMMDDC", "YYMMDDD", "YYMMDDN", "YYMMDDP", "YYMMDDS", "MONYY", "YYMON", "MMYY",
                     "YYMM", "YYQ", "YYQR", "YEAR", "JULIAN", "WEEKDATE", "WEEKDATX", "WORDDATE", "WORDDATX",
                     "E8601DA", "B8601DA", "IS8601DA", "NLDATE", "MINGUO", "NENGO", "EURDFDE", "EURDFDD",
                     "EURDFMY"}))
        return DayOf(value, 1.0, sasEpoch);
    return std::nullopt;
}

}  // namespace serix
