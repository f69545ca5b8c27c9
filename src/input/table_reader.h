// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table kinds (CSV, xlsx, ods, sav, zsav, por, sas7bdat): reading a file into a TableData and
// loading its records into the observation table.
#include <string>

#include "input/table_data.h"
#include "state/run_state.h"

namespace serix {

// The file at path read as a table of the given kind (a row of file_kinds.h with a readTable);
// sheet names the sheet of a workbook (empty: the first). Raises the reader's failure, naming the
// file and the place, for a damaged file; a file of another kind is named as wording says.
TableData ReadTableData(const std::string& path, int kind, const std::string& sheet,
                        KindWording wording = KindWording::Flag);

// Reads the file at Settings.InputPath (kind Settings.FileKind) into the observation table:
// NumRecords, the four record columns, Columns (numbered from 1), BeginDate and EndDate. Asks for
// missing columns through st.UI.
void ReadTableFile(RunState& st);

// The loader over a table already read; title heads its messages, path names the file.
void LoadTableRecords(RunState& st, const TableData& table, const std::string& path, const std::string& title);

// The message box title of a kind's reader ("Read error in Module ReadCsvFile").
std::string TableReaderTitle(int kind);

}  // namespace serix
