// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/load_query_columns.h"

#include <string>

#include "input/file_kinds.h"
#include "platform/failure.h"
#include "query/query_columns.h"

namespace serix {

// Chooses the loader for the input's file kind and then checks that the table it filled is large
// enough. AssignQueryColumns must have run first, because the loaders take the columns to fetch
// from QueryColumns.
void LoadQueryColumns(RunState& st, std::int32_t recordCount, int columnCount) {
    QueryState& q = st.Query;
    // Comparisons without a column have Slot 0 and never index the table, so a table without
    // columns is enough.
    if (columnCount == 0) {
        q.QueryValues.Redim(recordCount, 0);
        return;
    }
    switch (st.Settings.FileKind) {
        case kFileStata:
            LoadStataQueryColumns(st, st.Settings.InputPath, columnCount);
            break;
        case kFileWorksheet:
            LoadWorksheetQueryColumns(st, st.Settings.InputPath, columnCount);
            break;
        case kFileRecords:
            LoadMemoryQueryColumns(st, columnCount);
            break;
        default: {
            // Kinds without a case of their own need a table reader in their row; a kind with no
            // row or no reader is refused here.
            const FileKindRow* row = KindRow(st.Settings.FileKind);
            if (row == nullptr || row->readTable == nullptr)
                RaiseCheck(kProgramName, "The case selection needs a file with named columns or records given in memory, not the ASCII file " +
                                             st.Settings.InputPath);
            LoadTableQueryColumns(st, st.Settings.InputPath, columnCount);
        }
    }
    // The evaluation reads every record's entry of every slot.
    if (q.QueryValues.Rows() < recordCount || q.QueryValues.Cols() < columnCount)
        throw Failure(kProgramName, "Subscript out of range: the columns read again from " + st.Settings.InputPath +
                                        " hold " + std::to_string(q.QueryValues.Rows()) + " records, not " +
                                        std::to_string(recordCount));
}

}  // namespace serix
