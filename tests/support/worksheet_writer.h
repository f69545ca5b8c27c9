// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes Lotus worksheet (.wk1) bytes for tests and fuzz seeds: records in the order they are
// added, low byte first. Nothing is checked, so damaged files can be written as easily as good ones.
#include <cstdint>
#include <string>

namespace serix::testing {

class WorksheetWriter {
public:
    // Beginning-of-file record with the worksheet version (1028..1030 are readable).
    WorksheetWriter& Begin(int version = 1030);
    // Range record: the sheet's last column and last row (both counted from 0).
    WorksheetWriter& Range(int lastColumn, int lastRow, int firstColumn = 0, int firstRow = 0);

    // Cells at (column, row), both counted from 0 (column A is 0, the header row is 0).
    WorksheetWriter& Integer(int column, int row, std::int16_t value);
    WorksheetWriter& Number(int column, int row, double value);
    // A label cell: prefix character, text, terminating byte 0.
    WorksheetWriter& Label(int column, int row, const std::string& text, char prefix = '\'');
    // A formula cell holding its current value; the formula bytes are opaque to the reader.
    WorksheetWriter& Formula(int column, int row, double currentValue, const std::string& formula = "\x01\x02\x03");

    // End-of-file record.
    WorksheetWriter& End();

    // Any record: type, then the body's length, then the body.
    WorksheetWriter& Record(int type, const std::string& body);
    // Any record with a stated body length that need not match the body written.
    WorksheetWriter& Record(int type, int statedLength, const std::string& body);
    // Bytes as they are, e.g. a record cut short.
    WorksheetWriter& Raw(const std::string& bytes);

    const std::string& Bytes() const { return bytes_; }

    // Little-endian pieces for hand-made bodies.
    static std::string Int16(int v);
    static std::string Float64(double v);
    // The five-byte cell header: format byte, column, row.
    static std::string CellHeader(int column, int row);

private:
    std::string bytes_;
};

}  // namespace serix::testing
