// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/period_scheme.h"


namespace serix {

namespace {

// Builds the table of period schemes at compile time and answers lookups in it by choice, name or
// code. Each builder starts from the member defaults of PeriodScheme and sets only what differs.
// Every lookup is a linear scan of the same array, so the table's order also decides the order of
// the name list and of the text made from it.
constexpr PeriodScheme Daily() {
    PeriodScheme s;
    s.choice = Aggregation::Daily, s.code = "D", s.name = "daily";
    // The part word and the day field together make FieldsShown() return 3.
    s.monthsPerPeriod = 1, s.partWord = "Month", s.dayField = true, s.daysPerPeriod = 1;
    s.rule = PeriodRule::Days, s.prn = PrnLayout::SerialAndDate, s.label = LabelLayout::IsoDate;
    s.finestAxis = AxisUnit::Day;
    return s;
}

constexpr PeriodScheme Weekly() {
    PeriodScheme s;
    s.choice = Aggregation::Weekly, s.code = "W", s.name = "weekly";
    // Week 7 of 2016 gets the numeric label 2016 + 7 / 100 = 2016.07. The divisor must stay above
    // the highest week, 53, or a label would run into the next year.
    s.monthsPerPeriod = 0, s.labelDivisor = 100.0f, s.partDigits = 2, s.partWord = "Week";
    s.eccentricApplies = false, s.takesDates = true, s.daysPerPeriod = 7;
    s.rule = PeriodRule::IsoWeeks, s.prn = PrnLayout::YearAndPart, s.label = LabelLayout::IsoWeek;
    s.finestAxis = AxisUnit::Week;
    return s;
}

constexpr PeriodScheme Monthly() {
    PeriodScheme s;
    s.choice = Aggregation::Monthly, s.code = "M", s.name = "monthly";
    s.monthsPerPeriod = 1, s.labelDivisor = 100.0f, s.partDigits = 2, s.partWord = "Month";
    s.rule = PeriodRule::PartsOfYear, s.prn = PrnLayout::YearAndPart, s.label = LabelLayout::YearAndPart;
    s.finestAxis = AxisUnit::Month;
    return s;
}

constexpr PeriodScheme Quarterly() {
    PeriodScheme s;
    s.choice = Aggregation::Quarterly, s.code = "Q", s.name = "quarterly";
    // One digit is enough for parts 1 to 4: quarter 2 of 1990 becomes 1990 + 2 / 10 = 1990.2.
    s.monthsPerPeriod = 3, s.labelDivisor = 10.0f, s.partDigits = 1, s.partWord = "Quarter";
    s.rule = PeriodRule::PartsOfYear, s.prn = PrnLayout::YearAndPart, s.label = LabelLayout::YearAndPart;
    s.finestAxis = AxisUnit::Quarter;
    return s;
}

// The defaults are the annual scheme, so changing one alters this row and every scheme that leaves
// that member unset.
constexpr PeriodScheme Annual() { return PeriodScheme{}; }

constexpr PeriodScheme MultiYear() {
    PeriodScheme s;
    s.choice = Aggregation::MultiYear, s.code = "O", s.name = "years";
    // The months stay 0 here because the length depends on the years the user enters; the rule and
    // label remain the defaults, year blocks and a plain year.
    s.monthsPerPeriod = 0, s.asksYears = true, s.prn = PrnLayout::FirstAndLastYear;
    return s;
}

// In the order the help and messages list them.
constexpr PeriodScheme kSchemes[] = {Daily(), Weekly(), Monthly(), Quarterly(), Annual(), MultiYear()};

}  // namespace

const PeriodScheme& SchemeOf(Aggregation a) {
    for (const PeriodScheme& s : kSchemes)
        if (s.choice == a) return s;
    // Index 4 is the annual row, the fallback for a value not in the table; reordering kSchemes
    // must keep this index in step.
    return kSchemes[4];
}

const char* AggregationName(Aggregation a) { return SchemeOf(a).name; }

std::optional<Aggregation> AggregationNamed(const std::string& name) {
    // The comparison is exact, including letter case: "weekly" matches, "Weekly" does not.
    for (const PeriodScheme& s : kSchemes)
        if (name == s.name) return s.choice;
    return std::nullopt;
}

std::optional<Aggregation> AggregationCoded(const std::string& code) {
    for (const PeriodScheme& s : kSchemes)
        if (code == s.code) return s.choice;
    return std::nullopt;
}

const std::vector<std::string>& AggregationNameList() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const PeriodScheme& s : kSchemes) list.push_back(s.name);
        return list;
    }();
    return names;
}

const std::string& AggregationChoicesText() {
    static const std::string text = [] {
        const std::vector<std::string>& names = AggregationNameList();
        std::string t;
        // The first name gets no separator and the last gets " or "; of six names, index 5 is the
        // last because 5 + 1 == 6.
        for (std::size_t i = 0; i < names.size(); ++i)
            t += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
        return t;
    }();
    return text;
}

}  // namespace serix
