// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Workbooks: Excel .xlsx and OpenDocument .ods, through the adapter over the spreadsheet library
// (sheet_adapter_orcus.cpp; sheet_adapter_none.cpp in a build without it).
#include <string>
#include <string_view>

#include "input/table_data.h"

namespace serix {

// True when this build reads workbooks.
bool SheetReaderAvailable();

// The sheet named `sheet` (empty: the first sheet) of the workbook's bytes as a table: row 1
// names the columns, every later row with a cell is a record. Date cells become date cells, numbers
// numbers (a formula cell its stored result), texts texts; a workbook of the 1904 date system
// sets numberDateOffset. kind is kFileXlsx or kFileOds. Failures are raised under title.
TableData ReadSheetBytes(std::string_view bytes, const std::string& path, int kind, const std::string& sheet,
                         const std::string& title);

// Whether an Excel number format code shows a date ("yyyy-mm-dd", "d/m/yy h:mm"), and the
// built-in format numbers that do (14 to 17, 22, 27 to 36, 50 to 58).
bool IsDateFormatCode(std::string_view code);
bool IsBuiltInDateFormat(std::size_t id);

}  // namespace serix
