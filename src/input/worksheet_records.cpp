// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/worksheet_records.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "input/byte_cursor.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

constexpr std::size_t kRecordHeaderBytes = 4;
// Format byte, two-byte column and two-byte row.
constexpr std::size_t kCellHeaderBytes = 5;
// A label body: cell header, prefix character, text, terminating byte 0.
constexpr long kLabelOverheadBytes = 7;
constexpr int kFirstVersion = 1028, kLastVersion = 1030;
// Column numbers are signed 16-bit; NumColumns, one more than the last, is 32-bit.
constexpr int kMaxLastColumn = 32767;
// The type of a record whose four-byte header the file cuts short.
constexpr int kTypeNotRead = 1 << 20;

std::string RecordKind(int type) {
    switch (type) {
        case kWorksheetBeginning: return "beginning-of-file record";
        case kWorksheetEnd: return "end-of-file record";
        case kWorksheetRange: return "range record";
        case kWorksheetInteger: return "integer cell";
        case kWorksheetNumber: return "number cell";
        case kWorksheetLabel: return "label cell";
        case kWorksheetFormula: return "formula cell";
        case kTypeNotRead: return "record";
        default: return "record of type " + IntText(type);
    }
}

bool IsCell(int type) {
    return type == kWorksheetInteger || type == kWorksheetNumber || type == kWorksheetLabel || type == kWorksheetFormula;
}

[[noreturn]] void Damaged(const WorksheetReading& r, const std::string& what) {
    RaiseCheck(kProgramName, WorksheetWhere(r) + ": " + what + ".");
}

// Each field is taken through here, so none reads past its own record even when the file goes on.
// Offset must not exceed BodyEnd, or the unsigned difference would wrap. The result is a view into
// Bytes, not a copy.
std::string_view Take(WorksheetReading& r, std::size_t count, const char* what) {
    if (r.BodyEnd - r.Offset < count)
        Damaged(r, "the record's body of " + IntText(static_cast<long long>(r.BodyEnd - r.RecordStart - kRecordHeaderBytes)) +
                       " bytes ends before " + what);
    const std::string_view bytes = r.Bytes.substr(r.Offset, count);
    r.Offset += count;
    return bytes;
}

// Starts at the last byte, the highest: bytes 06 04 give 0x04, then 0x0406, which is 1030.
// Shifting makes the result independent of the machine's byte order.
std::uint64_t LowByteFirst(std::string_view bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
}

// Two bytes, low byte first, as a signed number.
int Int16Of(std::string_view bytes) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(LowByteFirst(bytes))); }

int ReadInt16(WorksheetReading& r, const char* what) { return Int16Of(Take(r, 2, what)); }

// Row numbers are unsigned: rows past 32767 can be addressed only that way, and no sheet has a
// negative row.
int ReadRowNumber(WorksheetReading& r, const char* what) {
    // Bytes FF FF are row 65535 here, where ReadInt16 would give -1.
    return static_cast<int>(static_cast<std::uint16_t>(LowByteFirst(Take(r, 2, what))));
}

double ReadFloat64(WorksheetReading& r, const char* what) {
    const std::uint64_t bits = LowByteFirst(Take(r, 8, what));
    double v;
    // The bits are copied, not converted: the eight bytes already are the double.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The record's type and length; the whole body must be in the data.
void ReadRecordHeader(WorksheetReading& r) {
    // The number, start and provisional type are set before any check, because the failure
    // messages name the record by them. The provisional type lies outside 16 bits, so it cannot
    // equal one read from a file.
    ++r.RecordNumber;
    r.RecordStart = r.Offset;
    r.RecordType = kTypeNotRead;
    const std::size_t left = r.Bytes.size() - r.Offset;
    if (left < kRecordHeaderBytes) {
        r.BodyEnd = r.Offset;
        Damaged(r, "the file ends " + IntText(static_cast<long long>(left)) +
                       " bytes into the record's four-byte type and length");
    }
    const int type = Int16Of(r.Bytes.substr(r.Offset, 2));
    const int length = Int16Of(r.Bytes.substr(r.Offset + 2, 2));
    r.RecordType = type;
    r.Offset += kRecordHeaderBytes;
    // The body counts as empty until its length has been checked, so BodyEnd does not point past
    // the data when a message is formed.
    r.BodyEnd = r.Offset;
    // Checked before the length, which in another kind of file means nothing.
    if (r.RecordNumber == 1 && r.RecordType != kWorksheetBeginning)
        Damaged(r, "the file does not begin with a worksheet's beginning-of-file record (type 0)");
    // Must come before the cast to an unsigned size below, which would turn -1 into a huge length.
    if (length < 0) Damaged(r, "the body length " + IntText(length) + " is negative");
    if (left - kRecordHeaderBytes < static_cast<std::size_t>(length))
        Damaged(r, "the file ends inside the record: its body of " + IntText(length) + " bytes has only " +
                       IntText(static_cast<long long>(left - kRecordHeaderBytes)) + " bytes left in the file");
    r.BodyEnd = r.Offset + static_cast<std::size_t>(length);
}

void ReadBeginning(WorksheetReading& r) {
    const int version = ReadInt16(r, "the worksheet version");
    if (version < kFirstVersion || version > kLastVersion) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(static_cast<std::uint16_t>(version)));
        Damaged(r, "the worksheet version is " + IntText(version) + " (hex " + hex +
                       "); versions 1028 to 1030 (hex 0404 to 0406) can be read");
    }
}

void ReadRange(WorksheetReading& r, WorksheetCells& cells) {
    // RangeRead is reset at the start of each walk, so walking the same file twice does not trip
    // this.
    if (r.RangeRead) Damaged(r, "a second range record; a worksheet has one");
    // The first column and row are read only to step over them; the table starts at column 0 and
    // row 0 whatever they say.
    ReadInt16(r, "the range's first column");
    ReadRowNumber(r, "the range's first row");
    r.LastColumn = ReadInt16(r, "the range's last column");
    r.LastRow = ReadRowNumber(r, "the range's last row");
    if (r.LastColumn < 0) Damaged(r, "the range's last column " + IntText(r.LastColumn) + " is negative");
    if (r.LastColumn > kMaxLastColumn)
        Damaged(r, "the range's last column " + IntText(r.LastColumn) + " gives more than the " +
                       IntText(kMaxLastColumn + 1) + " columns a sheet can have");
    // Set only after the limits have passed; from here on cells are accepted.
    r.RangeRead = true;
    cells.Range(r);
}

// The range record bounds the table: a cell outside it has no record or column to go to.
void CheckCellInRange(const WorksheetReading& r) {
    if (!r.RangeRead) Damaged(r, "a cell before the range record, which gives the size of the sheet");
    // The receivers index their column names and record columns by these numbers without a check
    // of their own, so they rely on this one.
    if (r.CellColumn < 0 || r.CellRow < 0 || r.CellColumn > r.LastColumn || r.CellRow > r.LastRow)
        Damaged(r, "the cell lies outside the sheet's range A1.." + WorksheetCellName(r.LastColumn, r.LastRow) +
                       " (columns 0 to " + IntText(r.LastColumn) + ", rows 0 to " + IntText(r.LastRow) + ")");
}

void ReadCell(WorksheetReading& r, WorksheetCells& cells) {
    // Guarantees that the text length worked out below is not negative: a body of exactly 7 bytes
    // is an empty label.
    if (r.RecordType == kWorksheetLabel && static_cast<long>(r.BodyEnd - r.Offset) < kLabelOverheadBytes)
        Damaged(r, "the label's body of " + IntText(static_cast<long long>(r.BodyEnd - r.Offset)) +
                       " bytes is shorter than the 7 bytes of its cell header, prefix and end");
    ReadWorksheetCellHeader(r);
    CheckCellInRange(r);
    switch (r.RecordType) {
        case kWorksheetInteger:
            cells.NumberCell(r, ReadInt16(r, "the integer value"), true);
            break;
        case kWorksheetNumber:
            cells.NumberCell(r, ReadFloat64(r, "the number value"), false);
            break;
        case kWorksheetFormula: {
            const double v = ReadFloat64(r, "the formula's current value");
            // The formula itself is not evaluated; its stored value stands for the cell. A length
            // of 0 or less skips nothing, and one past the body raises the failure.
            SkipFileBytes(r, ReadInt16(r, "the formula's length"));
            cells.NumberCell(r, v, false);
            break;
        }
        default: {  // label
            SkipFileBytes(r, 1);  // the prefix character gives the alignment only
            // A 12-byte body has 6 bytes left after the cell header and prefix; less the end byte,
            // the text is 5 bytes.
            const long textBytes = static_cast<long>(r.BodyEnd - r.Offset) - 1;
            const std::string_view text = Take(r, static_cast<std::size_t>(textBytes), "the label's text");
            SkipFileBytes(r, 1);  // the terminating byte 0
            // The text is a view into the file's bytes, so a receiver that keeps it longer than
            // those bytes must copy it.
            cells.LabelCell(r, text);
            break;
        }
    }
}

}  // namespace

// Leaves Offset just past the five header bytes, which is how WorksheetWhere knows that CellColumn
// and CellRow belong to the current record.
void ReadWorksheetCellHeader(WorksheetReading& r) {
    Take(r, 1, "the cell's format byte");
    r.CellColumn = ReadInt16(r, "the cell's column");
    r.CellRow = ReadRowNumber(r, "the cell's row");
}

// A zero or negative count is ignored. When the body is too short, Take is called only to raise
// its failure.
void SkipFileBytes(WorksheetReading& r, long count) {
    if (count <= 0) return;
    const auto n = static_cast<std::size_t>(count);
    // The text for the message only when the body ends too soon.
    if (r.BodyEnd - r.Offset < n) Take(r, n, (IntText(count) + " bytes to read past").c_str());
    r.Offset += n;
}

// Walks the records in file order, handing the range and cells to the receiver. All walk state is
// reset first, so the same reading can be used again with another receiver, as the worksheet
// reader does for headers and then records.
void ReadWorksheetRecords(WorksheetReading& r, WorksheetCells& cells) {
    r.Offset = 0;
    r.MoreRecords = true;
    r.RecordNumber = 0;
    r.RangeRead = false;
    if (r.Bytes.empty())
        RaiseCheck(kProgramName, r.Path + ": the file is empty; a worksheet begins with a beginning-of-file record.");
    // Without an end-of-file record the file is read to its end.
    while (r.MoreRecords && r.Offset < r.Bytes.size()) {
        ReadRecordHeader(r);
        switch (r.RecordType) {
            case kWorksheetBeginning: ReadBeginning(r); break;
            // Ends the loop; bytes after the end-of-file record are not looked at.
            case kWorksheetEnd: r.MoreRecords = false; break;
            case kWorksheetRange: ReadRange(r, cells); break;
            default:
                // Records of other types are passed over by the jump to BodyEnd.
                if (IsCell(r.RecordType)) ReadCell(r, cells);
                break;
        }
        // Each header moves Offset on by four bytes and BodyEnd is never before that, so even
        // empty bodies cannot stall the loop.
        r.Offset = r.BodyEnd;  // whatever the body holds beyond the fields read
    }
}

std::string WorksheetColumnLetters(int column) {
    if (column < 0) return IntText(column);
    std::string letters;
    // Letters have no zero digit, hence the c - 1: column 25 is Z; column 26 starts with c = 27,
    // gives A, then c = 1 gives another A, so AA.
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters;
}

std::string WorksheetCellName(int column, int row) {
    // Rows count from 0 in the file and from 1 in the name: column 0, row 0 is A1.
    return WorksheetColumnLetters(column) + IntText(static_cast<long long>(row) + 1);
}

// Before the cell header is read, CellColumn and CellRow still hold an earlier cell's place, so
// they are named only once Offset is nine bytes past the record's start.
std::string WorksheetWhere(const WorksheetReading& r) {
    std::string where = r.Path + ", record " + IntText(r.RecordNumber) + " (" + RecordKind(r.RecordType);
    // Once the cell header has been read, the cell is named as well.
    if (IsCell(r.RecordType) && r.Offset >= r.RecordStart + kRecordHeaderBytes + kCellHeaderBytes) {
        // A negative column has no letters, so then only the plain numbers are given.
        if (r.CellColumn >= 0 && r.CellRow >= 0) where += " " + WorksheetCellName(r.CellColumn, r.CellRow);
        where += " at column " + IntText(r.CellColumn) + ", row " + IntText(r.CellRow);
    }
    return where + ") at byte offset " + IntText(static_cast<long long>(r.RecordStart));
}

std::string ReadWorksheetBytes(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    // The caller owns this string and must keep it alive while a reading holds a view of it.
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace serix
