// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes small .xlsx and .ods workbooks for tests: one sheet of cells (or a first sheet of another
// name before it), texts, numbers, date cells and formula cells with their stored results.
//
//   SheetRows rows = {{"varname", "date", "value"}, {"ABC", SheetDate{36526}, 55.5}};
//   dir.Write("poll.xlsx", XlsxBytes(rows));
#include <string>
#include <variant>
#include <vector>

#include "support/stata_writer.h"

namespace serix::testing {

struct SheetDate {
    double serial;  // the program's day serial; a fraction is a time of day
};
struct SheetFormula {
    double cached;  // the result the file stores; NaN: none (xlsx: an empty <v>, as openpyxl writes)
    std::string formula = "1+1";
};
using SheetCell = std::variant<std::monostate, double, std::string, SheetDate, SheetFormula>;
using SheetRows = std::vector<std::vector<SheetCell>>;  // row 1 (the column names) first

struct SheetOptions {
    std::string sheetName = "Data";
    std::string firstSheetName;  // not empty: another sheet, holding one text, comes first
    bool date1904 = false;       // xlsx: the workbook uses the 1904 date system
    // ods: as LibreOffice writes a sheet, a row equal to the one before it is folded into that row's
    // table:number-rows-repeated, and the rest of the sheet is one repeated row of empty cells.
    bool foldRepeatedRows = false;
};

std::string XlsxBytes(const SheetRows& rows, const SheetOptions& options = {});
std::string OdsBytes(const SheetRows& rows, const SheetOptions& options = {});

// A Stata fixture's variables and rows as sheet rows: names in row 1, the variable dateColumn (Stata
// days) as date cells, missing values as empty cells.
SheetRows SheetRowsOf(const StataData& data, const std::string& dateColumn = "date");

// The same as CSV text with ISO dates: the delimiter, CR LF or LF line ends, an optional UTF-8
// byte-order mark; a text that holds the delimiter, a quote or a line break is quoted.
std::string CsvTextOf(const StataData& data, char delimiter = ',', bool crlf = false, bool bom = false,
                      const std::string& dateColumn = "date");

}  // namespace serix::testing
