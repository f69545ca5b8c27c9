// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/worksheet_writer.h"

#include <cstring>

namespace serix::testing {

namespace {

// Lotus record types.
enum : int { kBeginning = 0, kEnd = 1, kRange = 6, kInteger = 13, kNumber = 14, kLabel = 15, kFormula = 16 };

// Format byte of a cell written by a spreadsheet with default formatting.
constexpr char kDefaultFormat = '\xff';

}  // namespace

// Builds the bytes of a Lotus worksheet as a chain of records, each a type, a body length and a
// body, with numbers low byte first. The cell methods put CellHeader before their content and pass
// it to Record, which appends it and returns the writer so that calls can be chained. Records
// stand in the order of the calls, so Begin comes first and End last.
std::string WorksheetWriter::Int16(int v) {
    const auto u = static_cast<std::uint16_t>(v);
    return std::string{static_cast<char>(u & 0xff), static_cast<char>(u >> 8)};
}

// Shifting the bits gives low byte first on any host: 1.0 becomes six zero bytes, then f0 3f.
std::string WorksheetWriter::Float64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>((bits >> (8 * i)) & 0xff);
    return s;
}

std::string WorksheetWriter::CellHeader(int column, int row) {
    return std::string(1, kDefaultFormat) + Int16(column) + Int16(row);
}

// The stated length is written as given and not compared with the body, so the two can differ.
WorksheetWriter& WorksheetWriter::Record(int type, int statedLength, const std::string& body) {
    bytes_ += Int16(type) + Int16(statedLength) + body;
    return *this;
}

WorksheetWriter& WorksheetWriter::Record(int type, const std::string& body) {
    return Record(type, static_cast<int>(body.size()), body);
}

WorksheetWriter& WorksheetWriter::Raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
}

WorksheetWriter& WorksheetWriter::Begin(int version) { return Record(kBeginning, Int16(version)); }

// The arguments name the last corner first, but the record holds the first corner first.
WorksheetWriter& WorksheetWriter::Range(int lastColumn, int lastRow, int firstColumn, int firstRow) {
    return Record(kRange, Int16(firstColumn) + Int16(firstRow) + Int16(lastColumn) + Int16(lastRow));
}

WorksheetWriter& WorksheetWriter::Integer(int column, int row, std::int16_t value) {
    return Record(kInteger, CellHeader(column, row) + Int16(value));
}

WorksheetWriter& WorksheetWriter::Number(int column, int row, double value) {
    return Record(kNumber, CellHeader(column, row) + Float64(value));
}

// The prefix and the closing byte 0 count towards the length: "AB" makes a body of 5 + 1 + 2 + 1 =
// 9 bytes.
WorksheetWriter& WorksheetWriter::Label(int column, int row, const std::string& text, char prefix) {
    return Record(kLabel, CellHeader(column, row) + std::string(1, prefix) + text + std::string(1, '\0'));
}

WorksheetWriter& WorksheetWriter::Formula(int column, int row, double currentValue, const std::string& formula) {
    return Record(kFormula, CellHeader(column, row) + Float64(currentValue) +
                                Int16(static_cast<int>(formula.size())) + formula);
}

WorksheetWriter& WorksheetWriter::End() { return Record(kEnd, ""); }

}  // namespace serix::testing
