// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One cell of a table file as a record field or a query value, by the rules every table kind
// shares: empty cells and the texts "NA" and "." are missing; a date is a date cell, a date text
// (as the ASCII form reads it) or a whole-number day serial; a number names a series by its value
// label, else by its shortest text.
#include <cstdint>
#include <optional>
#include <string>

#include "input/table_data.h"
#include "platform/date_text.h"

namespace serix {

// An empty cell, or a text that is empty, "NA" or "." once trimmed.
bool IsMissingCell(const TableCell& cell);

// A number's series name: its shortest text (3, 2.5, 1e+30), and "0" for either zero.
std::string ShortestNumberText(double x);

// The series name of a cell of the item column (an unread formula's text; see CellNameProblem).
std::string CellName(const TableCell& cell, const TableColumn& column);
// Why a cell of the item column names no series; empty when it does.
std::string CellNameProblem(const TableCell& cell);

// Results of the conversions: nullopt for a cell that cannot be read as the field, with `problem`
// saying why; a missing cell gives kMissing (NaN) for dates and values, 1000 for cases.
struct CellReading {
    std::optional<double> value;
    std::string problem;
};
CellReading CellDate(const TableCell& cell, DateOrder order, std::int32_t numberDateOffset);
CellReading CellValue(const TableCell& cell);
// The number of cases before its 16-bit check: a missing cell or 0 gives 1000, else the nearest
// whole number (half to even).
CellReading CellCases(const TableCell& cell);

// The value a condition compares: numbers and date serials as 32-bit floats; a text that is a
// number as that number; a missing cell or a formula without its result NaN (it matches
// nothing); any other text 0.
float CellQueryValue(const TableCell& cell);

}  // namespace serix
