// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table kinds (CSV, xlsx, ods, sav, zsav, por, sas7bdat): reading a file into a TableData and
// loading its records into the observation table.
#include <string>
#include <vector>

#include "input/table_data.h"
#include "platform/date_text.h"
#include "state/run_state.h"

namespace serix {

// The file at path read as a table of the given kind (a row of file_kinds.h with a readTable);
// sheet names the sheet of a workbook (empty: the first). Raises the reader's failure, naming the
// file and the place, for a damaged file; a file of another kind is named as wording says.
TableData ReadTableData(const std::string& path, int kind, const std::string& sheet,
                        KindWording wording = KindWording::Flag);

// Refuses a file larger than a table file may be (kMaxTableFileBytes), before it is read.
void CheckTableFileSize(const std::string& path, const std::string& title);

// Reads the file at Settings.InputPath (kind Settings.FileKind) into the observation table:
// NumRecords, the four record columns, Columns (numbered from 1), BeginDate and EndDate. Asks for
// missing columns through st.UI.
void ReadTableFile(RunState& st);

// The loader over a table already read; title heads its messages, path names the file.
void LoadTableRecords(RunState& st, const TableData& table, const std::string& path, const std::string& title);

// The same loader fed one row at a time, for a reader that does not hold the table: made once the
// columns, the count of rows and the reader's notes are known (it records the columns and notes,
// asks for missing columns and makes the record columns), then given each row in order. The
// columns, path and title it is given must outlive it.
class TableRecordLoader {
public:
    TableRecordLoader(RunState& st, const std::vector<TableColumn>& columns, std::size_t rowCount,
                      const std::vector<Note>& notes, const std::string& path, const std::string& title);

    // The columns a row's cells are wanted from (numbered from 1; 0: none): item name, date,
    // value, cases.
    static constexpr int kFields = 4;
    const int* Wanted() const { return wanted_; }

    // Row `row` (from 0), found at `place` in the file ("line 12"), with the cell of each wanted
    // column (any cell for a column not wanted).
    void Row(std::size_t row, std::int64_t place, const TableCell (&cells)[kFields]);
    // After the last row: the date range, and the failure for records that all miss a field.
    void Finish();

    std::string placeWord = "row";
    std::int32_t numberDateOffset = 0;

private:
    RunState& st_;
    const std::vector<TableColumn>& columns_;
    const std::string& path_;
    const std::string& title_;
    int wanted_[kFields] = {};
    DateOrder order_ = DateOrder::YearMonthDay;
    std::int32_t n_ = 0;
};

// The message box title of a kind's reader ("Read error in Module ReadCsvFile").
std::string TableReaderTitle(int kind);

}  // namespace serix
