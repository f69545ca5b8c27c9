// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Delimited text with a header row of column names (.csv): RFC 4180 quoting (delimiters, doubled
// quotes and line breaks inside quotes), an optional UTF-8 byte-order mark, CR LF or LF line ends,
// and a delimiter (comma, semicolon or tab) found from the header row.
#include <cstddef>
#include <string>
#include <string_view>

#include "input/table_data.h"
#include "state/run_state.h"

namespace serix {

// The delimiter of the header row: the one of ',' ';' '\t' that occurs most often outside quotes
// in the first line (ties in that order); ',' when none does.
char ChooseCsvDelimiter(std::string_view text);

// The file's bytes as a table: the first row names the columns, every later row that is not
// empty is a record; every field is a text cell. Failures (a quote left open, too many rows or
// columns, a binary file) are raised under title, naming path and the line.
TableData ParseCsv(std::string bytes, const std::string& path, const std::string& title);

// Reads the CSV file at Settings.InputPath into the observation table, with the same records,
// notes and failures as ParseCsv and LoadTableRecords, without holding the file: a first pass
// over it checks its rows and counts them, a second converts each row's cells as it is read. A
// pass holds a block of the file (blockBytes) and the row it is in. A pipe, which can be read only
// once, is held whole and read as a table.
void ReadCsvFile(RunState& st);
void ReadCsvFileInBlocks(RunState& st, std::size_t blockBytes);

}  // namespace serix
