// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet half of the case selection's second read.
#include "query/load_worksheet_query_columns.h"

#include "input/worksheet_records.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "query/query_columns.h"

namespace serix {

namespace {

// Keeps the numeric cells of the columns that the conditions name.
class QueryCells : public WorksheetCells {
public:
    // Holds a reference to the run state, which must outlive this object; the cells go straight
    // into its QueryValues, so that table must be sized before reading starts.
    QueryCells(RunState& st, int columnCount) : st_(st), columnCount_(columnCount) {}

    // Sheet rows serve directly as record numbers, so the last row has to equal the number of
    // records read before.
    void Range(WorksheetReading& r) override {
        if (r.LastRow != st_.Obs.NumRecords)
            RaiseCheck(kProgramName, WorksheetWhere(r) + ": the sheet now ends at row " + IntText(r.LastRow) + ", but " +
                                         IntText(st_.Obs.NumRecords) +
                                         " records were read from it; the file has changed since it was first read.");
    }
    void NumberCell(WorksheetReading& r, double v, bool) override {
        // Records start at row 1, so numbers in row 0 belong to none.
        if (r.CellRow == 0) return;
        // Cells arrive one at a time in the sheet's own order, so each is compared with every
        // slot; a cell of a column that no condition names is dropped.
        for (int slot = 1; slot <= columnCount_; ++slot)
            if (st_.Query.QueryColumns(slot) == r.CellColumn) st_.Query.QueryValues(r.CellRow, slot) = QueryFloat(v);
    }

private:
    RunState& st_;
    int columnCount_;
};

}  // namespace

void LoadWorksheetQueryColumns(RunState& st, const std::string& path, int columnCount) {
    LoadWorksheetQueryBytes(st, ReadWorksheetBytes(path), path, columnCount);
}

void LoadWorksheetQueryBytes(RunState& st, std::string_view bytes, const std::string& path, int columnCount) {
    // NumberCell reads QueryColumns(1..columnCount) without a check of its own, so the bound is
    // enforced here.
    if (columnCount < 0 || columnCount > st.Query.QueryColumns.Size())
        RaiseCheck(kProgramName, "the case selection names " + IntText(columnCount) + " columns but lists " +
                                     IntText(st.Query.QueryColumns.Size()) + ".");
    st.Query.QueryValues.Redim(st.Obs.NumRecords, columnCount);
    WorksheetReading reading;
    reading.Bytes = bytes;
    reading.Path = path;
    QueryCells cells(st, columnCount);
    ReadWorksheetRecords(reading, cells);
    // The row count is compared only in Range, so a sheet without a range record would otherwise
    // pass unchecked and leave its values at 0.
    if (!reading.RangeRead)
        RaiseCheck(kProgramName, path + " now has no range record, but " + IntText(st.Obs.NumRecords) +
                                     " records were read from it; the file has changed since it was first read.");
}

}  // namespace serix
