// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of named columns over rows of records, as the table kinds read it (CSV, sheets, SPSS and
// SAS files): each reader turns its file into this, and one loader takes the records and the case
// selection's columns from it, so that every kind follows the same column and missing rules.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/count_limits.h"
#include "platform/note.h"

namespace serix {

// A run handles at most this many records and columns of a table file (they are counted in 32
// bits).
inline constexpr std::int64_t kMaxTableRecords = kMaxCount;
inline constexpr std::int64_t kMaxTableColumns = kMaxCount;
// A table file is read whole into memory (a CSV file for its records a block at a time); larger
// files are refused before reading.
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

// A text file's cells as stretches of its own bytes, rows x columns (CSV): each row's first byte,
// and each cell as its offset from there and its length, 16 bits each (four bytes a cell instead
// of a string each). A field that is not one stretch of the bytes (doubled quotes, text after a
// closing quote), or lies too far into its row, is held apart.
class TextCells {
public:
    // Stretches are counted in 31 bits.
    static constexpr std::uint64_t kMaxBytes = 0x7fffffffu;

    std::string bytes;
    std::size_t rows = 0;

    void Reserve(std::size_t rowCount, std::size_t cellCount) {
        rowAt_.reserve(rowCount);
        cells_.reserve(cellCount);
    }
    // A row whose cells lie from byte `at` on.
    void StartRow(std::uint64_t at) {
        rowAt_.push_back(static_cast<std::uint32_t>(at));
        ++rows;
    }
    void Add(std::uint64_t at, std::uint64_t length) {
        const std::uint64_t from = rowAt_.back();
        if (at < from || at - from > kMaxShort || length > kMaxShort) return AddApart(bytes.substr(at, length));
        cells_.push_back({static_cast<std::uint16_t>(at - from), static_cast<std::uint16_t>(length)});
    }
    void AddApart(std::string text) {
        apart_.emplace_back(cells_.size(), std::move(text));
        cells_.push_back({0, kApart});
    }
    void AddNone() { cells_.push_back({0, kNoField}); }

    // Cell i, the cells counted from row 0's first; `row` is the row that holds it.
    TableCell At(std::size_t row, std::size_t i) const {
        const Cell c = cells_[i];
        if (c.length == kNoField) return {};
        if (c.length == kApart) {
            const auto found = std::lower_bound(apart_.begin(), apart_.end(), i,
                                                [](const std::pair<std::size_t, std::string>& a, std::size_t k) { return a.first < k; });
            return TableCell::Of(found->second);
        }
        return TableCell::Of(bytes.substr(rowAt_[row] + c.offset, c.length));
    }

private:
    static constexpr std::uint16_t kNoField = 0xffffu;  // length: the row has no such field
    static constexpr std::uint16_t kApart = 0xfffeu;    // length: the cell is held apart
    static constexpr std::uint64_t kMaxShort = 0xfffdu;
    struct Cell {
        std::uint16_t offset = 0;
        std::uint16_t length = kNoField;
    };
    std::vector<std::uint32_t> rowAt_;
    std::vector<Cell> cells_;
    std::vector<std::pair<std::size_t, std::string>> apart_;  // by cell, ascending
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
    // 32 bits hold every place: a run reads fewer rows, and a CSV file fewer bytes, than 2^31.
    std::vector<std::uint32_t> rowPlace;
    std::string placeWord = "row";
    // Days added to a plain number in the date column: 1462 in a workbook of the 1904 date system.
    std::int32_t numberDateOffset = 0;
    // What the reader found that does not stop the run, for the loader to record.
    std::vector<Note> notes;

    std::size_t RowCount() const { return text.rows > 0 ? text.rows : rows.size(); }

    TableCell Cell(std::size_t r, std::size_t c) const {
        if (text.rows > 0) return text.At(r, r * columns.size() + c);
        return c < rows[r].size() ? rows[r][c] : TableCell{};
    }
};

}  // namespace serix
