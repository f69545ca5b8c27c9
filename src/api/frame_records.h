// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Data frames as the Python and R bindings hand them over: which columns feed the four record
// fields, and the records they make. Shared so that both languages choose and check alike.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "state/memory_records.h"

namespace serix {

// The frame's columns (0-based) that feed the item name, the date, the value and the cases.
struct FrameFields {
    int Name = 0, Date = 0, Value = 0, Cases = 0;
};

// The fields' columns among the frame's column names: each given name (nullopt: not given) must
// be one of them; a field not given takes the column whose name the file readers recognise
// (varname, date, value, n, ...; any letter case), else the column at the field's position (first
// name, second date, third value, fourth cases), as in an ASCII file. Raises Failure (title
// "Serix") for a frame without rows, a given name that is no column, a field without a column and
// one column for two fields.
FrameFields ChooseFrameColumns(const std::vector<std::string>& columns, std::size_t rows,
                               const std::array<std::optional<std::string>, 4>& given);

// The chosen columns, converted by the binding to plain vectors of one entry per row.
struct FrameColumns {
    std::vector<std::optional<std::string>> Names;  // nullopt for a missing name
    // Instead of Names when the column holds numbers: each named by its shortest text, as a
    // numeric item variable of a file is; NaN for a missing name.
    std::vector<double> NameNumbers;
    std::string NameColumn, DateColumn;              // the columns' names, for messages
    std::vector<double> Dates;  // day serials (30 December 1899 is day 0); NaN for a missing date
    // Instead of Dates when the column holds texts: read as an ASCII file's date field is;
    // nullopt for a missing one.
    std::vector<std::optional<std::string>> DateTexts;
    std::vector<double> Values;  // NaN for a missing value
    std::vector<double> Cases;   // NaN or 0 count as 1000
    std::vector<std::string> QueryNames;            // the numeric columns a query may name
    std::vector<std::vector<double>> QueryColumns;  // one per QueryNames entry
};

// The records of the frame, in row order. A frame without rows, a missing item name or date (a data
// frame's NA there is almost always a failed conversion or a join gone wrong, so it is refused
// rather than left out as a file's missing date is, or merged into one series without a name) and
// a date text that is no date raise Failure naming the rows and the column.
std::vector<InputRecord> FrameRecords(const FrameColumns& frame);

}  // namespace serix
