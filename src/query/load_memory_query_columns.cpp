// SPDX-License-Identifier: GPL-3.0-or-later
// The case selection's second read of records given in memory: their query values, by record
// number as first read.
#include "platform/failure.h"
#include "platform/number_text.h"
#include "query/query_columns.h"

namespace serix {

// Fills QueryValues with one row per record and one column per entry of QueryColumns, so that list
// must be set beforehand. The checks come before the table is sized, and a failed one ends the
// run.
void LoadMemoryQueryColumns(RunState& st, int columnCount) {
    QueryState& q = st.Query;
    if (!st.Settings.Memory) RaiseCheck(kProgramName, "no records were given for " + st.Settings.InputPath + ".");
    const MemoryInput& input = *st.Settings.Memory;
    const std::int32_t n = st.Obs.NumRecords;
    // Values are matched to records by position alone, so both counts must agree.
    if (static_cast<std::size_t>(n) != input.Records.size())
        RaiseCheck(kProgramName, "the case selection tests " + IntText(n) + " records, but " +
                                     IntText(static_cast<long long>(input.Records.size())) + " were given.");
    if (columnCount < 0 || columnCount > q.QueryColumns.Size())
        RaiseCheck(kProgramName, "the case selection names " + IntText(columnCount) + " columns but lists " +
                                     IntText(q.QueryColumns.Size()) + ".");
    q.QueryValues.Redim(n, columnCount);
    const int given = static_cast<int>(input.ColumnNames.size());
    for (int k = 1; k <= columnCount; ++k) {
        // The file column number, counted from 1; k is the position in QueryColumns.
        const int c = q.QueryColumns(k);
        if (c < 1 || c > given) continue;  // no such column: the condition compares 0
        // Table indices start at 1 and the given lists at 0: record 1 with c = 3 reads Records[0],
        // value 2.
        for (std::int32_t r = 1; r <= n; ++r)
            q.QueryValues(r, k) = QueryFloat(input.Records[static_cast<std::size_t>(r - 1)].QueryValues.at(
                static_cast<std::size_t>(c - 1)));
    }
}

}  // namespace serix
