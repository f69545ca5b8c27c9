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

struct CellWhere {
    const std::string& path;
    const TableData& table;

    std::string operator()(std::size_t r, int column, const char* field) const {
        const std::int64_t place = r < table.rowPlace.size() ? std::int64_t{table.rowPlace[r]} : static_cast<std::int64_t>(r) + 1;
        return path + ", " + table.placeWord + " " + IntText(place) + ", column " + IntText(column) +
               " (" + EchoText(table.columns[static_cast<std::size_t>(column - 1)].name) + "): the " + field;
    }
};

std::string Shown(const TableCell& cell) {
    if (cell.kind == TableCell::Kind::Text || cell.kind == TableCell::Kind::Uncomputed) {
        constexpr std::size_t kLongest = 80;
        const std::string& t = cell.text;
        const bool cut = t.size() > kLongest;
        return "\"" + EscapeControls(cut ? t.substr(0, kLongest - 3) : t) + (cut ? "..." : "") + "\"";
    }
    return ShortestNumberText(cell.number);
}

// The place of a cell is put into words only when it cannot be read.
struct CellPlace {
    const CellWhere& where;
    std::size_t row;
    int column;
    const char* field;
};

double Reading(const CellReading& reading, const TableCell& cell, const std::string& title, const CellPlace& place) {
    if (!reading.value)
        RaiseCheck(title, place.where(place.row, place.column, place.field) + " " + Shown(cell) + " " + reading.problem + ".");
    return *reading.value;
}

}  // namespace

void LoadTableRecords(RunState& st, const TableData& table, const std::string& path, const std::string& title) {
    const auto ncol = static_cast<int>(table.columns.size());
    InputColumns& columns = st.Columns;
    columns.NumColumns = ncol;
    columns.FirstColumn = 1;
    columns.ColumnNames.clear();
    for (const TableColumn& c : table.columns) columns.ColumnNames.push_back(c.name);
    if (table.RowCount() == 0) RaiseCheck(title, path + " holds no records: it has no rows below its row of column names.");
    for (const Note& note : table.notes) st.AddNote(note);

    ColumnMatch match;
    std::vector<ListedColumn> list;
    for (int i = 1; i <= ncol; ++i) {
        MatchColumnName(match, columns.ColumnName(i), i);
        list.push_back({i, columns.ColumnName(i)});
    }
    AskMissingColumns(match, *st.UI, list, 0);

    ObservationTable& obs = st.Obs;
    const auto n = static_cast<std::int32_t>(table.RowCount());
    obs.NumRecords = n;
    DimensionRecords(obs, n);

    // A column feeds the first of date, value and cases that it is assigned to, as in a Stata file;
    // a column that the file does not have feeds nothing, so that field is missing.
    auto existing = [&](int c) { return c >= 1 && c <= ncol ? c : 0; };
    const int nameColumn = existing(match.NameColumn);
    const int dateColumn = existing(match.DateColumn);
    const int valueColumn = match.ValueColumn != match.DateColumn ? existing(match.ValueColumn) : 0;
    const int casesColumn =
        match.CasesColumn != match.DateColumn && match.CasesColumn != match.ValueColumn ? existing(match.CasesColumn) : 0;

    const DateOrder order = SystemDateOrder();
    const CellWhere where{path, table};
    for (std::int32_t r = 1; r <= n; ++r) {
        const auto row = static_cast<std::size_t>(r - 1);
        auto cell = [&](int c) { return table.Cell(row, static_cast<std::size_t>(c - 1)); };
        if (nameColumn) {
            const TableCell& c = cell(nameColumn);
            const std::string problem = CellNameProblem(c);
            if (!problem.empty()) Reading({std::nullopt, problem}, c, title, CellPlace{where, row, nameColumn, "item name"});
            obs.ObsName.Set(r, CellName(c, table.columns[static_cast<std::size_t>(nameColumn - 1)]));
        }
        obs.ObsDate(r) = kMissingReading;
        obs.ObsValue(r) = kMissingReading;
        obs.ObsCases(r) = 1000;
        if (dateColumn) {
            const TableCell& c = cell(dateColumn);
            obs.ObsDate(r) = static_cast<float>(
                Reading(CellDate(c, order, table.numberDateOffset), c, title, CellPlace{where, row, dateColumn, "date"}));
        }
        if (valueColumn) {
            const TableCell& c = cell(valueColumn);
            obs.ObsValue(r) = static_cast<float>(Reading(CellValue(c), c, title, CellPlace{where, row, valueColumn, "value"}));
        }
        if (casesColumn) {
            const TableCell& c = cell(casesColumn);
            obs.ObsCases(r) =
                static_cast<std::int32_t>(Reading(CellCases(c), c, title, CellPlace{where, row, casesColumn, "number of cases"}));
        }
    }

    if (RecordDateRange(st, n) == 0)
        RaiseCheck(title, path + ": none of its " + IntText(n) +
                              " records has both a date and a value; every one of them is missing one.");
}

}  // namespace serix
