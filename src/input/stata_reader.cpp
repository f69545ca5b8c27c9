// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/stata_reader.h"

#include <cmath>

#include "input/column_recognition.h"
#include "input/record_columns.h"
#include "input/record_dates.h"
#include "input/stata_dates.h"
#include "input/stata_layout.h"
#include "input/table_cells.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

const char* const kReaderTitle = "Read error in Module ReadStataFile";

// Stata counts days from 1 January 1960, day 21916 of the program's day serials.
constexpr std::int32_t kStataDayOffset = 21916;

// Where a value came from, built only when a message needs it.
struct ValueWhere {
    const std::string& path;
    const StataLayout& layout;
    std::int32_t r;
    int i;

    std::string operator()(const char* field) const {
        return path + ", observation " + IntText(r) + ", variable " + IntText(i) + " (" +
               EchoText(layout.names[static_cast<std::size_t>(i - 1)]) + "): the " + field;
    }
};

std::string NumberText(double x) { return ShortestNumberText(x); }

float NarrowToFloat(double x, const ValueWhere& where, const char* field) {
    const std::optional<float> f = NarrowReading(x);
    if (!f) RaiseOverflow(where(field) + " " + NumberText(x) + " does not fit a 32-bit float");
    return *f;
}

double AsDouble(const StataNumber& x) {
    switch (x.kind) {
        case StataKind::Float: return x.single;
        case StataKind::Double: return x.real;
        default: return x.whole;
    }
}

// ObsDate from a numeric variable other than a byte (which feeds no date). A daily date (and a
// variable without a date format) is taken as a day number; the other date formats give the day
// on which their period starts.
float StataDate(const StataNumber& x, StataDateUnit unit, const ValueWhere& where) {
    if (x.missing) return kMissingReading;
    if (unit != StataDateUnit::Day) {
        const std::optional<double> day = StataPeriodStart(AsDouble(x), unit);
        if (!day) RaiseOverflow(where("date") + " " + NumberText(AsDouble(x)) + " lies beyond the years a date can have");
        return static_cast<float>(*day);
    }
    switch (x.kind) {
        case StataKind::Int: return static_cast<float>(x.whole + kStataDayOffset);
        case StataKind::Long:
            if (x.whole > INT32_MAX - kStataDayOffset)
                RaiseOverflow(where("date") + " " + IntText(x.whole) + " plus " + IntText(kStataDayOffset) +
                              " does not fit 32 bits");
            return static_cast<float>(x.whole + kStataDayOffset);
        case StataKind::Float: return x.single + static_cast<float>(kStataDayOffset);
        default: return NarrowToFloat(x.real + kStataDayOffset, where, "date");
    }
}

float StataValue(const StataNumber& x, const ValueWhere& where) {
    if (x.missing) return kMissingReading;
    float value = 0.0f;
    switch (x.kind) {
        case StataKind::Float: value = x.single; break;
        case StataKind::Double: value = NarrowToFloat(x.real, where, "value"); break;
        default: value = static_cast<float>(x.whole); break;
    }
    // The value as the file holds it: a float's own shortest text, not its widened one.
    if (!IsValueInRange(value))
        RaiseOverflow(where("value") + " " + (x.kind == StataKind::Double ? ShortestText(x.real) : ShortestFloatText(value)) +
                      " " + ValueRangeText());
    return value;
}

// The series name from a numeric variable: its value label where it has one, else the number's
// shortest text; a missing value gives no name.
std::string StataNumberName(const StataNumber& x, const std::map<std::int32_t, std::string>& labels) {
    if (x.missing) return std::string();
    const double v = AsDouble(x);
    if (v == std::floor(v) && std::fabs(v) <= 2147483647.0) {
        const auto label = labels.find(static_cast<std::int32_t>(v));
        if (label != labels.end()) return label->second;
    }
    return ShortestNumberText(v);
}

// A missing count counts as 0, which stands for 1000 cases like a stored 0.
std::int32_t StataCases(const StataNumber& x, const ValueWhere& where) {
    if (x.missing) return 1000;
    double cases = 0.0;
    switch (x.kind) {
        case StataKind::Float: cases = x.single; break;
        case StataKind::Double: cases = x.real; break;
        default: cases = x.whole; break;
    }
    if (cases == 0.0) return 1000;
    const double whole = RoundHalfEven(cases);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        RaiseOverflow(where("number of cases") + " " + NumberText(cases) + " does not fit 32 bits");
    return static_cast<std::int32_t>(whole);
}

[[noreturn]] void NoRecordWithAReading(const std::string& path, std::int32_t n) {
    RaiseCheck(kReaderTitle, path + ": none of its " + IntText(n) +
                                 " records has both a date and a value; every one of them is missing one.");
}

bool Feeds(const StataLayout& layout, int column) { return column >= 1 && column <= layout.nvar; }

// A column found for a field that its type cannot feed (a string for a number, a byte for a date)
// leaves that field empty in every record; the run then fails or finds nothing for reasons that
// would not say why, so the column is named first.
void NoteUnfedColumn(RunState& st, const StataLayout& layout, int column, const char* field, const char* outcome) {
    if (!Feeds(layout, column)) return;
    const StataType type = layout.Type(column);
    const bool text = !type.IsNumeric();
    st.AddNote({NoteKind::ColumnType,
                "The " + std::string(field) + " column \"" + EchoText(layout.names[static_cast<std::size_t>(column - 1)]) +
                    "\" (variable " + IntText(column) + ") is " + (text ? "a string variable" : "a byte variable") +
                    ", which gives no " + field + ": " + outcome + ". Store it as a number" +
                    (std::string(field) == "date" ? " with a date format (%td, %tc, ...)" : "") + " to read it.",
                {}});
}

}  // namespace

void ReadStataFile(RunState& st, const std::string& path) {
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    ReadStataBytes(st, bytes, path);
}

void ReadStataBytes(RunState& st, std::span<const unsigned char> bytes, const std::string& path) {
    ByteCursor in(bytes, path, kReaderTitle);
    const StataLayout layout = ParseStataLayout(in);

    InputColumns& columns = st.Columns;
    columns.NumColumns = layout.nvar;
    columns.FirstColumn = 1;
    columns.ColumnNames = layout.names;
    if (layout.nobs == 0) RaiseCheck(kReaderTitle, path + " holds no records: the data set has no observations.");

    ColumnMatch match;
    std::vector<ListedColumn> list;
    for (int i = 1; i <= layout.nvar; ++i) {
        MatchColumnName(match, columns.ColumnName(i), i);
        list.push_back({i, columns.ColumnName(i)});
    }
    AskMissingColumns(match, *st.UI, list, 0);

    ObservationTable& obs = st.Obs;
    const std::int32_t n = layout.nobs;
    // Rows of no bytes hold no date and no value, however many the header counts: the outcome is
    // known without making a table of empty records.
    if (layout.rowWidth == 0) NoRecordWithAReading(path, n);
    obs.NumRecords = n;
    DimensionRecords(obs, n);

    // A string variable feeds only the name; a numeric one the name (by its value labels) and the
    // first of date, value and cases that it is assigned to.
    const int nameColumn = Feeds(layout, match.NameColumn) ? match.NameColumn : 0;
    const bool numericName = nameColumn != 0 && layout.Type(nameColumn).IsNumeric();
    const std::map<std::int32_t, std::string> nameLabels =
        numericName ? ReadStataValueLabels(in, layout, layout.labelNames[static_cast<std::size_t>(nameColumn - 1)])
                    : std::map<std::int32_t, std::string>();
    auto numeric = [&](int c) { return Feeds(layout, c) && layout.Type(c).IsNumeric() ? c : 0; };
    const int dateColumn = numeric(match.DateColumn);
    const bool byteDate = dateColumn != 0 && layout.Type(dateColumn).kind == StataKind::Byte;
    const StataDateUnit dateUnit =
        dateColumn != 0 ? StataDateUnitOf(layout.formats[static_cast<std::size_t>(dateColumn - 1)]) : StataDateUnit::Day;
    const int valueColumn = match.ValueColumn != match.DateColumn ? numeric(match.ValueColumn) : 0;
    const int casesColumn = match.CasesColumn != match.DateColumn && match.CasesColumn != match.ValueColumn
                                ? numeric(match.CasesColumn)
                                : 0;

    if (dateColumn == 0 || byteDate)
        NoteUnfedColumn(st, layout, match.DateColumn, "date", "every record keeps the date 0 (30 December 1899)");
    if (valueColumn == 0 && match.ValueColumn != match.DateColumn)
        NoteUnfedColumn(st, layout, match.ValueColumn, "value", "every record keeps the value 0, which is no reading");
    if (casesColumn == 0 && match.CasesColumn != match.DateColumn && match.CasesColumn != match.ValueColumn)
        NoteUnfedColumn(st, layout, match.CasesColumn, "number of cases", "every record keeps 0 cases");

    for (std::int32_t r = 1; r <= n; ++r) {
        if (numericName)
            obs.ObsName.Set(r, StataNumberName(ReadStataValue(in, layout, r, nameColumn), nameLabels));
        else if (nameColumn)
            obs.ObsName.Set(r, ReadStataText(in, layout, r, nameColumn));
        if (dateColumn && !byteDate)
            obs.ObsDate(r) =
                StataDate(ReadStataValue(in, layout, r, dateColumn), dateUnit, {path, layout, r, dateColumn});
        if (valueColumn)
            obs.ObsValue(r) = StataValue(ReadStataValue(in, layout, r, valueColumn), {path, layout, r, valueColumn});
        if (casesColumn)
            obs.ObsCases(r) = StataCases(ReadStataValue(in, layout, r, casesColumn), {path, layout, r, casesColumn});
    }

    if (RecordDateRange(st, n) == 0) NoRecordWithAReading(path, n);
}

}  // namespace serix
