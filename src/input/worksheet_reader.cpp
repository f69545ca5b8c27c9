// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/worksheet_reader.h"

#include <cmath>
#include <cstdio>

#include "input/column_recognition.h"
#include "input/record_columns.h"
#include "input/record_dates.h"
#include "input/table_cells.h"
#include "input/worksheet_records.h"
#include "platform/failure.h"
#include "platform/letter_case.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

// An explicit 0 cases stands for the default sample size.
constexpr std::int32_t kDefaultCases = 1000;

std::string NumberText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// v as the 32-bit float of a date or value.
float Reading(const WorksheetReading& r, double v, const char* field) {
    const std::optional<float> f = NarrowReading(v);
    if (!f) RaiseOverflow(WorksheetWhere(r) + ": the " + field + " " + NumberText(v) + " does not fit a 32-bit float");
    return *f;
}

// A number cell's cases to the nearest whole number; the message is formed only when it does
// not fit.
std::int32_t Cases(const WorksheetReading& r, double v) {
    const double whole = RoundHalfEven(v);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        RaiseOverflow(WorksheetWhere(r) + ": the number of cases " + NumberText(v) + " does not fit 32 bits");
    return static_cast<std::int32_t>(whole);
}

// First walk: the size of the sheet and the headers of row 0.
class HeaderCells : public WorksheetCells {
public:
    HeaderCells(RunState& st, ColumnMatch& match) : st_(st), match_(match) {}

    void Range(WorksheetReading& r) override {
        st_.Obs.NumRecords = r.LastRow;
        InputColumns& c = st_.Columns;
        c.NumColumns = r.LastColumn + 1;
        c.FirstColumn = 0;
        c.ColumnNames.assign(static_cast<std::size_t>(c.NumColumns), std::string());
    }
    void LabelCell(WorksheetReading& r, std::string_view text) override {
        if (r.CellRow != 0) return;
        std::string lower = LowerCase(std::string(text));
        MatchColumnName(match_, lower, r.CellColumn);
        st_.Columns.ColumnNames[static_cast<std::size_t>(r.CellColumn)] = std::move(lower);
    }

private:
    RunState& st_;
    ColumnMatch& match_;
};

// Second walk, once every field has its column: the records of rows 1..NumRecords.
class RecordCells : public WorksheetCells {
public:
    RecordCells(ObservationTable& obs, const ColumnMatch& match) : obs_(obs), match_(match) {}

    void NumberCell(WorksheetReading& r, double v, bool integerCell) override {
        const int row = r.CellRow;
        if (row == 0) return;
        // At most one field takes the cell, in this order.
        if (r.CellColumn == match_.DateColumn) {
            obs_.ObsDate(row) = Reading(r, v, "date");
        } else if (r.CellColumn == match_.ValueColumn) {
            const float value = Reading(r, v, "value");
            if (!IsValueInRange(value))
                RaiseOverflow(WorksheetWhere(r) + ": the value " + NumberText(v) + " " + ValueRangeText());
            obs_.ObsValue(row) = value;
        } else if (r.CellColumn == match_.CasesColumn) {
            if (v == 0.0)
                obs_.ObsCases(row) = kDefaultCases;
            else if (integerCell)
                obs_.ObsCases(row) = static_cast<int>(v);
            else
                obs_.ObsCases(row) = Cases(r, v);
        } else if (r.CellColumn == match_.NameColumn && !std::isnan(v)) {
            // A numbered item is its own series, named by its number.
            obs_.ObsName.Set(row, ShortestNumberText(v));
        }
    }
    void LabelCell(WorksheetReading& r, std::string_view text) override {
        if (r.CellRow != 0 && r.CellColumn == match_.NameColumn) obs_.ObsName.Set(r.CellRow, text);
    }

private:
    ObservationTable& obs_;
    const ColumnMatch& match_;
};

std::vector<ListedColumn> ColumnList(const InputColumns& c) {
    std::vector<ListedColumn> list;
    list.reserve(static_cast<std::size_t>(c.NumColumns));
    for (int col = 0; col < c.NumColumns; ++col) list.push_back({col + 1, c.ColumnNames[static_cast<std::size_t>(col)]});
    return list;
}

}  // namespace

void ReadWorksheetData(RunState& st, std::string_view bytes, const std::string& path) {
    ObservationTable& obs = st.Obs;
    st.Columns = InputColumns{};
    st.Columns.FirstColumn = 0;
    obs.NumRecords = 0;
    ColumnMatch match;
    WorksheetReading reading;
    reading.Bytes = bytes;
    reading.Path = path;

    // Headers first, from the whole file: the prompt then lists every header and no data cell is
    // taken for a field before its column is known, whatever order the cells come in.
    HeaderCells headers(st, match);
    ReadWorksheetRecords(reading, headers);
    const std::int32_t n = obs.NumRecords;
    if (!reading.RangeRead)
        RaiseCheck(kProgramName, path + " has no range record, so it holds no records.");
    if (n == 0)
        RaiseCheck(kProgramName, path + " has no records: its range ends at row 0, the row of the column headers.");

    AskMissingColumns(match, *st.UI, ColumnList(st.Columns), 1);

    DimensionRecords(obs, n);
    // A row without a date or value cell (a blank row, a text in a number column) has no reading.
    for (int row = 1; row <= n; ++row) obs.ObsDate(row) = obs.ObsValue(row) = kMissingReading;
    RecordCells records(obs, match);
    ReadWorksheetRecords(reading, records);

    st.UI->SetCaption(IntText(n) + " Cases read from file: " + path);
    if (RecordDateRange(st, n) == 0)
        RaiseCheck(kProgramName, path + " has " + IntText(n) + " rows of records, but none of them has both a date in column " +
                                     WorksheetColumnLetters(match.DateColumn) + " and a value in column " +
                                     WorksheetColumnLetters(match.ValueColumn) + ".");
}

void ReadWorksheetFile(RunState& st, const std::string& path) {
    ReadWorksheetData(st, ReadWorksheetBytes(path), path);
}

}  // namespace serix
