// SPDX-License-Identifier: GPL-3.0-or-later
// The table kinds' records: the same column recognition, missing rules and date range as the
// Stata reader, over a table read by any of them.
#include "input/column_recognition.h"
#include "input/record_columns.h"
#include "input/record_dates.h"
#include "input/table_cells.h"
#include "input/table_reader.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// The place of a cell is put into words only when it cannot be read.
struct CellPlace {
    // Three references and a bare pointer, so a place is good only while the loader, its path and
    // its columns live; it is built, used and dropped within one Row call.
    const std::string& path;
    const std::string& placeWord;
    const TableColumn& column;
    std::int64_t place;
    int columnNumber;
    const char* field;

    std::string Text() const {
        return path + ", " + placeWord + " " + IntText(place) + ", column " + IntText(columnNumber) + " (" +
               EchoText(column.name) + "): the " + field;
    }
};

// The cell as it appears in a message. A text or formula is cut before control characters are
// escaped: 80 bytes are shown whole, 81 become the first 77 and three dots. Any other kind shows
// its number, so a date cell appears as its day serial.
std::string Shown(const TableCell& cell) {
    if (cell.kind == TableCell::Kind::Text || cell.kind == TableCell::Kind::Uncomputed) {
        constexpr std::size_t kLongest = 80;
        const std::string& t = cell.text;
        const bool cut = t.size() > kLongest;
        return "\"" + EscapeControls(cut ? t.substr(0, kLongest - 3) : t) + (cut ? "..." : "") + "\"";
    }
    return ShortestNumberText(cell.number);
}

// Turns a reading into its value or stops the run. RaiseCheck must not return here, since the
// optional is dereferenced right after.
double Reading(const CellReading& reading, const TableCell& cell, const std::string& title, const CellPlace& place) {
    if (!reading.value) RaiseCheck(title, place.Text() + " " + Shown(cell) + " " + reading.problem + ".");
    return *reading.value;
}

}  // namespace

TableRecordLoader::TableRecordLoader(RunState& st, const std::vector<TableColumn>& tableColumns, std::size_t rowCount,
                                     const std::vector<Note>& notes, const std::string& path, const std::string& title)
    : st_(st), columns_(tableColumns), path_(path), title_(title) {
    const auto ncol = static_cast<int>(tableColumns.size());
    InputColumns& columns = st.Columns;
    columns.NumColumns = ncol;
    columns.FirstColumn = 1;
    columns.ColumnNames.clear();
    for (const TableColumn& c : tableColumns) columns.ColumnNames.push_back(c.name);
    // Raised before the user is asked about columns, so nobody answers questions for a table
    // without records.
    if (rowCount == 0) RaiseCheck(title, path + " holds no records: it has no rows below its row of column names.");
    for (const Note& note : notes) st.AddNote(note);

    ColumnMatch match;
    std::vector<ListedColumn> list;
    for (int i = 1; i <= ncol; ++i) {
        MatchColumnName(match, columns.ColumnName(i), i);
        list.push_back({i, columns.ColumnName(i)});
    }
    // The list carries the same numbers as the match, from 1, hence the 0; the worksheet reader
    // matches from 0, lists each column one higher and passes 1.
    AskMissingColumns(match, *st.UI, list, 0);

    ObservationTable& obs = st.Obs;
    // The cast does not check its range: the caller must pass a row count that fits 32 bits.
    n_ = static_cast<std::int32_t>(rowCount);
    obs.NumRecords = n_;
    DimensionRecords(obs, n_);

    // A column feeds the first of date, value and cases that it is assigned to, as in a Stata file;
    // a column that the file does not have feeds nothing, so that field is missing.
    auto existing = [&](int c) { return c >= 1 && c <= ncol ? c : 0; };
    // The name column is not compared with the others, so one column may give both the item name
    // and a date, value or cases.
    wanted_[0] = existing(match.NameColumn);
    wanted_[1] = existing(match.DateColumn);
    // With date and value both on column 2 and cases on column 3, the date takes column 2, the
    // value gets 0 (missing) and cases takes 3. With all three on column 2, only the date is read.
    wanted_[2] = match.ValueColumn != match.DateColumn ? existing(match.ValueColumn) : 0;
    wanted_[3] =
        match.CasesColumn != match.DateColumn && match.CasesColumn != match.ValueColumn ? existing(match.CasesColumn) : 0;
    order_ = SystemDateOrder();
}

// Fields are read in the order name, date, value, cases, and the first unreadable one ends the
// run. The two public members, placeWord and numberDateOffset, are used here, so they must be set
// before the first row.
void TableRecordLoader::Row(std::size_t row, std::int64_t place, const TableCell (&cells)[kFields]) {
    ObservationTable& obs = st_.Obs;
    const auto r = static_cast<std::int32_t>(row + 1);
    // To be called only for a wanted field: a 0 in wanted_ would index before the first column.
    auto where = [&](int k, const char* field) {
        return CellPlace{path_, placeWord, columns_[static_cast<std::size_t>(wanted_[k] - 1)], place, wanted_[k], field};
    };
    if (wanted_[0]) {
        const TableCell& c = cells[0];
        const std::string problem = CellNameProblem(c);
        // An empty optional makes Reading raise, which gives a bad name the same message form as
        // the other fields; its result is not needed.
        if (!problem.empty()) Reading({std::nullopt, problem}, c, title_, where(0, "item name"));
        obs.ObsName.Set(r, CellName(c, columns_[static_cast<std::size_t>(wanted_[0] - 1)]));
    }
    // Defaults go in first, so a field without a column still ends up missing, or 1000 for cases.
    obs.ObsDate(r) = kMissingReading;
    obs.ObsValue(r) = kMissingReading;
    obs.ObsCases(r) = 1000;
    if (wanted_[1])
        obs.ObsDate(r) = static_cast<float>(Reading(CellDate(cells[1], order_, numberDateOffset), cells[1], title_, where(1, "date")));
    if (wanted_[2]) obs.ObsValue(r) = static_cast<float>(Reading(CellValue(cells[2]), cells[2], title_, where(2, "value")));
    if (wanted_[3])
        obs.ObsCases(r) = static_cast<std::int32_t>(Reading(CellCases(cells[3]), cells[3], title_, where(3, "number of cases")));
}

void TableRecordLoader::Finish() {
    // The count of usable records is known only after the last row, so this failure cannot be
    // raised earlier.
    if (RecordDateRange(st_, n_) == 0)
        RaiseCheck(title_, path_ + ": none of its " + IntText(n_) +
                               " records has both a date and a value; every one of them is missing one.");
}

void LoadTableRecords(RunState& st, const TableData& table, const std::string& path, const std::string& title) {
    TableRecordLoader loader(st, table.columns, table.RowCount(), table.notes, path, title);
    loader.placeWord = table.placeWord;
    loader.numberDateOffset = table.numberDateOffset;
    const int* wanted = loader.Wanted();
    // Cells of columns that are not wanted are not assigned in the loop and stay Empty; wanted
    // ones are overwritten on each row.
    TableCell cells[TableRecordLoader::kFields];
    const std::size_t n = table.RowCount();
    for (std::size_t row = 0; row < n; ++row) {
        for (int k = 0; k < TableRecordLoader::kFields; ++k)
            if (wanted[k]) cells[k] = table.Cell(row, static_cast<std::size_t>(wanted[k] - 1));
        // Without a recorded place the row's own number from 1 is used: row 0 is reported as 1.
        const std::int64_t place = row < table.rowPlace.size() ? std::int64_t{table.rowPlace[row]} : static_cast<std::int64_t>(row) + 1;
        loader.Row(row, place, cells);
    }
    loader.Finish();
}

}  // namespace serix
