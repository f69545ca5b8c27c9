// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record framing of Lotus worksheets (.wk1), shared by the reader and by the case selection's
// second read: one walk over the records of a file held in memory, with every read checked
// against the end of the record's body and of the data, and every cell checked against the range.
#include <cstddef>
#include <string>
#include <string_view>

namespace serix {

// The record types acted on; all others are read past.
enum WorksheetRecordType : int {
    kWorksheetBeginning = 0,
    kWorksheetEnd = 1,
    kWorksheetRange = 6,
    kWorksheetInteger = 13,
    kWorksheetNumber = 14,
    kWorksheetLabel = 15,
    kWorksheetFormula = 16,
};

// Reading state of one walk (the open file, MoreRecords, CellColumn and CellRow).
struct WorksheetReading {
    std::string_view Bytes;  // the whole file
    std::string Path;        // for messages
    std::size_t Offset = 0;  // the next byte to read
    bool MoreRecords = true;
    int CellColumn = 0, CellRow = 0;

    // The record being read: its number (1 for the first), type, and where its header and body lie.
    int RecordNumber = 0;
    int RecordType = 0;
    std::size_t RecordStart = 0;
    std::size_t BodyEnd = 0;

    // From the range record: LastRow is the number of records, LastColumn + 1 the number of columns.
    bool RangeRead = false;
    int LastColumn = 0, LastRow = 0;
};

// What a walk hands on: the caller keeps what it needs. Cells always lie inside the range.
class WorksheetCells {
public:
    virtual ~WorksheetCells() = default;
    virtual void Range(WorksheetReading&) {}
    // Integer, number and formula cells (the formula's current value) at CellColumn, CellRow.
    virtual void NumberCell(WorksheetReading&, double, bool /*integerCell*/) {}
    virtual void LabelCell(WorksheetReading&, std::string_view /*text*/) {}
};

// Walks every record of r.Bytes from its start: the file must begin with a beginning-of-file
// record of version 1028..1030; the walk ends at the end-of-file record or at the end of the data.
// A damaged file raises a failure naming the file, the record, its byte offset and what was read.
void ReadWorksheetRecords(WorksheetReading& r, WorksheetCells& cells);

// Reads the five-byte cell header of the current record into CellColumn and CellRow.
void ReadWorksheetCellHeader(WorksheetReading& r);

// Reads past count bytes of the current record; nothing for a count of 0 or less.
void SkipFileBytes(WorksheetReading& r, long count);

// "<path>, record 12 (number cell D6) at byte offset 340": where a message points to.
std::string WorksheetWhere(const WorksheetReading& r);

// A column's letters as a spreadsheet shows them (column 0 is A, 26 is AA); a negative column,
// which no sheet has, as its number.
std::string WorksheetColumnLetters(int column);
// A cell's name as a spreadsheet shows it: column letters, then the row counted from 1 (D6 is
// column 3, row 5).
std::string WorksheetCellName(int column, int row);

// The whole file at path; raises the file failure when it cannot be read.
std::string ReadWorksheetBytes(const std::string& path);

}  // namespace serix
