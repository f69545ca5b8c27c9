// SPDX-License-Identifier: GPL-3.0-or-later
// The table kinds' half of the case selection's second read.
#include "input/table_cells.h"
#include "input/table_reader.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "query/query_columns.h"

namespace serix {

// Reads a table file again and copies the columns named by the selection into QueryValues, one
// slot after another. The record and column counts must equal those of the first read, since rows
// are matched by number only. Records and columns count from 1 here but from 0 in the table's
// cells, hence the subtraction in each index.
void LoadTableQueryColumns(RunState& st, const std::string& path, int columnCount) {
    const int kind = st.Settings.FileKind;
    const TableData table = ReadTableData(path, kind, st.Settings.SheetName, st.Settings.KindChoice);
    const std::int32_t n = st.Obs.NumRecords;
    const auto ncol = static_cast<int>(table.columns.size());
    if (static_cast<std::int64_t>(table.RowCount()) != n || ncol != st.Columns.NumColumns)
        RaiseCheck(TableReaderTitle(kind), path + ": the file has changed since it was first read: it now has " +
                                               IntText(static_cast<long long>(table.RowCount())) + " records and " +
                                               IntText(ncol) + " columns instead of " + IntText(n) + " and " +
                                               IntText(st.Columns.NumColumns) + ".");
    QueryState& q = st.Query;
    // Sized only after the counts agree, so a changed file is reported before the old values are
    // replaced.
    q.QueryValues.Redim(n, columnCount);
    for (int k = 1; k <= columnCount; ++k) {
        const int c = q.QueryColumns(k);
        // A column number outside the file leaves its whole slot as Redim set it.
        if (c < 1 || c > ncol) continue;
        for (std::int32_t r = 1; r <= n; ++r)
            q.QueryValues(r, k) =
                CellQueryValue(table.Cell(static_cast<std::size_t>(r - 1), static_cast<std::size_t>(c - 1)));
    }
}

}  // namespace serix
