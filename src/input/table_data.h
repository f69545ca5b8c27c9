// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of named columns over rows of records, as the table kinds read it (CSV, sheets, SPSS and
// SAS files): each reader turns its file into this, and one loader takes the records and the case
// selection's columns from it, so that every kind follows the same column and missing rules.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/count_limits.h"
#include "platform/note.h"

namespace serix {

// A run handles at most this many records and columns of a table file (they are counted in 32
// bits).
inline constexpr std::int64_t kMaxTableRecords = kMaxCount;
inline constexpr std::int64_t kMaxTableColumns = kMaxCount;
// A table file is read whole into memory; larger files are refused before reading.
inline constexpr std::uint64_t kMaxTableFileBytes = std::uint64_t{512} << 20;

struct TableCell {
    // Uncomputed: a formula whose result the file does not store (as programs that write workbooks
    // without computing them leave it); it cannot be read as any field.
    enum class Kind { Empty, Number, Text, Date, Uncomputed };
    Kind kind = Kind::Empty;
    double number = 0.0;  // Number: as stored; Date: a day serial, any fraction a time of day
    std::string text;     // Text: as stored; Uncomputed: the formula

    static TableCell Of(double x) { return {Kind::Number, x, {}}; }
    static TableCell Day(double serial) { return {Kind::Date, serial, {}}; }
    static TableCell Of(std::string s) { return {Kind::Text, 0.0, std::move(s)}; }
    static TableCell UncomputedFormula(std::string formula) { return {Kind::Uncomputed, 0.0, std::move(formula)}; }
};

// A text file's cells as stretches of its own bytes, rows x columns (CSV): eight bytes a cell
// instead of a string each. A field that is not one stretch of the bytes (doubled quotes, text
// after a closing quote) is held apart.
struct TextCells {
    static constexpr std::uint32_t kNoField = 0xffffffffu;  // length: the row has no such field
    static constexpr std::uint32_t kApart = 0x80000000u;    // length: `at` indexes apart
    // Stretches are counted in 31 bits.
    static constexpr std::uint64_t kMaxBytes = kApart - 1;
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t length = kNoField;
    };
    std::string bytes;
    std::vector<std::string> apart;
    std::vector<Span> spans;
    std::size_t rows = 0;

    TableCell At(std::size_t i) const {
        const Span s = spans[i];
        if (s.length == kNoField) return {};
        if (s.length == kApart) return TableCell::Of(apart[s.at]);
        return TableCell::Of(bytes.substr(s.at, s.length));
    }
};

struct TableColumn {
    std::string name;
    std::map<double, std::string> valueLabels;  // a numeric column's labels by value
};

struct TableData {
    std::vector<TableColumn> columns;
    // rows[r][c]: record r + 1, column c + 1; a row shorter than the columns has empty cells after.
    // A text reader fills `text` instead.
    std::vector<std::vector<TableCell>> rows;
    TextCells text;
    // Where each row is in the file, for messages: "line 12" (CSV), "row 12" (sheets), "case 12".
    std::vector<std::int64_t> rowPlace;
    std::string placeWord = "row";
    // Days added to a plain number in the date column: 1462 in a workbook of the 1904 date system.
    std::int32_t numberDateOffset = 0;
    // What the reader found that does not stop the run, for the loader to record.
    std::vector<Note> notes;

    std::size_t RowCount() const { return text.rows > 0 ? text.rows : rows.size(); }

    TableCell Cell(std::size_t r, std::size_t c) const {
        if (text.rows > 0) return text.At(r * columns.size() + c);
        return c < rows[r].size() ? rows[r][c] : TableCell{};
    }
};

}  // namespace serix
