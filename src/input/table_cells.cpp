// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/table_cells.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "input/record_dates.h"
#include "platform/day_serial.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

// Turns one table cell into a series name, a date, a value, a number of cases or a number to
// compare in a query. The date, value and cases readers share one path: a missing cell gets its
// default, a formula without a stored result is refused, and what remains is parsed and checked
// for range. Their result holds either a number or a phrase saying what is wrong with the cell, so
// a missing cell is a valid reading and not a problem. This constant is the count for a missing or
// zero number of cases.
constexpr int kDefaultCases = 1000;

std::string_view Trimmed(const TableCell& cell) { return TrimSpaces(cell.text); }

// A day serial of a date cell or serial number: the day that holds it (a time of day dropped).
std::optional<double> WholeDay(double serial) {
    if (!std::isfinite(serial)) return std::nullopt;
    // Rounds towards the earlier day, also below zero: 45000.75 gives 45000 and -0.25 gives -1,
    // where dropping the fraction would give 0.
    return std::floor(serial);
}

// A number or date cell's own number, a text's when it reads as one.
std::optional<double> CellNumber(const TableCell& cell) {
    if (cell.kind == TableCell::Kind::Uncomputed) return std::nullopt;
    // An empty cell would pass its number on here, so callers test for missing cells first.
    if (cell.kind != TableCell::Kind::Text) return cell.number;
    return ParseDouble(cell.text);
}

const char* const kUncomputed =
    "is a formula whose result the workbook does not store (it was written by a program that does not compute "
    "formulas; open and save it in a spreadsheet program)";

}  // namespace

bool IsMissingCell(const TableCell& cell) {
    if (cell.kind == TableCell::Kind::Empty) return true;
    if (cell.kind != TableCell::Kind::Text) return false;
    const std::string_view t = Trimmed(cell);
    // The match is exact after trimming: " NA " is missing, but "na" goes on as ordinary text.
    return t.empty() || t == "NA" || t == ".";
}

std::string ShortestNumberText(double x) {
    return x == 0.0 ? "0" : ShortestText(x);  // either zero names series "0"
}

std::string CellName(const TableCell& cell, const TableColumn& column) {
    if (IsMissingCell(cell)) return std::string();
    switch (cell.kind) {
        case TableCell::Kind::Number: {
            const auto label = column.valueLabels.find(cell.number);
            return label != column.valueLabels.end() ? label->second : ShortestNumberText(cell.number);
        }
        case TableCell::Kind::Date: return IsoDateText(static_cast<std::int32_t>(std::floor(cell.number)));
        // Text keeps its outer spaces. A formula without a result lands here too; CellNameProblem
        // is what reports it.
        default: return cell.text;
    }
}

std::string CellNameProblem(const TableCell& cell) {
    return cell.kind == TableCell::Kind::Uncomputed ? kUncomputed : std::string();
}

CellReading CellDate(const TableCell& cell, DateOrder order, std::int32_t numberDateOffset) {
    if (IsMissingCell(cell)) return {kMissingReading, {}};
    if (cell.kind == TableCell::Kind::Uncomputed) return {std::nullopt, kUncomputed};
    std::optional<double> day;
    switch (cell.kind) {
        case TableCell::Kind::Date: day = WholeDay(cell.number); break;
        case TableCell::Kind::Number:
            day = WholeDay(cell.number);
            // The offset applies to plain numbers and to whole numbers written as text. Date cells
            // and parsed date texts are used without it.
            if (day) *day += numberDateOffset;
            break;
        default: {
            const std::string_view t = Trimmed(cell);
            // Tried before the date forms, so digits alone are a day number: "20200101" with
            // offset 0 becomes day 20200101 and is refused below as beyond 16777216.
            if (const auto serial = ParseWholeNumber(t)) {
                day = static_cast<double>(*serial) + numberDateOffset;
            } else if (const auto parsed = ParseDateText(t, order)) {
                day = *parsed;
            } else {
                return {std::nullopt, order == DateOrder::DayMonthYear
                                          ? "is not a date (year-month-day, day/month/year or a day number)"
                                          : "is not a date (year-month-day, month/day/year or a day number)"};
            }
        }
    }
    // Reached without a day when a date or number cell holds an infinity or a NaN.
    if (!day) return {std::nullopt, "is not a date"};
    // A day serial is held as a 32-bit float, which holds every whole day up to 2^24 exactly.
    if (!(std::fabs(*day) <= 16777216.0)) return {std::nullopt, "is a day number beyond the years a date can have"};
    return {*day, {}};
}

CellReading CellValue(const TableCell& cell) {
    if (IsMissingCell(cell)) return {kMissingReading, {}};
    if (cell.kind == TableCell::Kind::Uncomputed) return {std::nullopt, kUncomputed};
    const std::optional<double> x = CellNumber(cell);
    if (!x) return {std::nullopt, "is not a number"};
    // Must come before the cast in the next check, because converting a double beyond a float's
    // range is undefined.
    if (!NarrowReading(*x)) return {std::nullopt, "does not fit a 32-bit float"};
    if (!IsValueInRange(static_cast<float>(*x))) return {std::nullopt, ValueRangeText()};
    // The number goes back as the double that was read; the narrowed form serves only the checks.
    return {*x, {}};
}

CellReading CellCases(const TableCell& cell) {
    if (IsMissingCell(cell)) return {kDefaultCases, {}};
    if (cell.kind == TableCell::Kind::Uncomputed) return {std::nullopt, kUncomputed};
    const std::optional<double> x = CellNumber(cell);
    if (!x) return {std::nullopt, "is not a number"};
    // Tested before rounding, so only an exact zero takes the default: 0.4 rounds to 0 and stays
    // 0.
    if (*x == 0.0) return {kDefaultCases, {}};
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double whole = RoundHalfEven(*x);
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        return {std::nullopt, "does not fit 32 bits (-2147483648 to 2147483647)"};
    return {whole, {}};
}

float CellQueryValue(const TableCell& cell) {
    // A NaN makes every ordered comparison with the cell false.
    if (IsMissingCell(cell) || cell.kind == TableCell::Kind::Uncomputed) return std::numeric_limits<float>::quiet_NaN();
    const std::optional<double> x = CellNumber(cell);
    // Text that is not a number counts as 0 in a query, unlike a missing cell.
    if (!x) return 0.0f;
    // Beyond a float's range a number compares as infinite, as the Stata loader's do.
    if (!NarrowReading(*x))
        return *x > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(*x);
}

}  // namespace serix
