// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The aggregations as one table: each period scheme says what its periods are called, how a date
// finds its period, how the panel asks for the range and how the outputs write a period. It is
// chosen once with the aggregation; everything after reads the scheme, never a letter code.
#include <optional>
#include <string>
#include <vector>

namespace serix {

enum class Aggregation { Daily, Monthly, Quarterly, Annual, MultiYear, Weekly };

// How a date finds its period.
enum class PeriodRule {
    Days,         // one period per day from the range's first day
    PartsOfYear,  // months or quarters counted from the beginning year and part
    YearBlocks,   // blocks of whole years counted from the beginning year
    IsoWeeks,     // ISO 8601 weeks counted from the range's first Monday
};

// The first columns of a series-file line.
enum class PrnLayout {
    SerialAndDate,     // day serial, YYYY-MM-DD
    YearAndPart,       // year, month / quarter / week
    FirstAndLastYear,  // the block's first and last year
    Year,
};

// A period's label as the series CSV and the JSON write it.
enum class LabelLayout {
    IsoDate,      // 1990-03-15
    YearAndPart,  // 1990.03 (two digits) or 1990.2 (one)
    Year,         // 1990
    IsoWeek,      // 2016-W07
};

// The finest unit of a time axis that suits the periods.
enum class AxisUnit { Day, Week, Month, Quarter, Year };

struct PeriodScheme {
    Aggregation choice = Aggregation::Annual;
    const char* code = "A";    // the one-letter code of the JSON and the bindings
    const char* name = "annual";
    int monthsPerPeriod = 12;  // 0: not a whole number of months (weeks), or asked ("Number of Years")
    bool asksYears = false;    // the months per period are 12 x the "Number of Years" answer
    float labelDivisor = 1.0f; // label = year + part / divisor
    int partDigits = 0;        // digits of the part in a label text ("1990.03": 2)
    const char* partWord = nullptr;  // the caption of the panel's period boxes; nullptr: none shown
    bool dayField = false;           // the panel shows day boxes
    bool eccentricApplies = true;    // the eccentric calendar can move its dates
    bool takesDates = false;         // an end of the range may also be given as a date (its period)
    int daysPerPeriod = 0;           // periods of whole days from the range's first day (1 or 7); 0: none
    PeriodRule rule = PeriodRule::YearBlocks;
    PrnLayout prn = PrnLayout::Year;
    LabelLayout label = LabelLayout::Year;
    AxisUnit finestAxis = AxisUnit::Year;

    // How many of year, period and day the panel shows.
    int FieldsShown() const { return 1 + (partWord != nullptr ? 1 : 0) + (dayField ? 1 : 0); }
    // How many fields an end of the range given as text may have.
    int FieldsTaken() const { return takesDates ? 3 : FieldsShown(); }
};

const PeriodScheme& SchemeOf(Aggregation a);
const char* AggregationName(Aggregation a);
// The scheme of a name ("weekly") or of a code ("W"); nullopt for any other text.
std::optional<Aggregation> AggregationNamed(const std::string& name);
std::optional<Aggregation> AggregationCoded(const std::string& code);
// "daily, weekly, monthly, quarterly, annual or years", for messages; the names one by one.
const std::string& AggregationChoicesText();
const std::vector<std::string>& AggregationNameList();

}  // namespace serix
