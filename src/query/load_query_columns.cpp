#include "query/load_query_columns.h"

#include "platform/failure.h"

namespace serix {

// Interim: the readers' second pass is not part of this version yet.
void LoadQueryColumns(RunState& st, std::int32_t recordCount, int columnCount) {
    if (columnCount == 0) {
        st.Query.QueryValues.Redim(recordCount, 0);
        return;
    }
    RaiseCheck(kProgramName, "Reading the selection's columns again is not available in this version: " +
                                 st.Settings.InputPath);
}

}  // namespace serix
