// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Case selection over a Stata or worksheet file's numeric columns.
#include <cstdint>

#include "query/case_selection.h"
#include "state/run_state.h"

namespace serix {

// Asks for the condition, reads the columns it names again from the file, and compacts the
// observation table to the records that satisfy it; the caption, QueryReport and the date range
// follow the records kept.
void QuerySubtopics(RunState& st, std::int32_t recordCount, int columnCount);

// The part after the file has been read again: tests the records 1..recordCount against
// st.Query.QueryValues, compacts the table, and ends the run when nothing is kept; otherwise
// sets the caption "<kept> records after query", adds that line to QueryReport and recomputes
// BeginDate and EndDate over the records kept (ending the run when none of them has a reading).
void ApplySelection(RunState& st, const CaseSelection& selection, std::int32_t recordCount);

}  // namespace serix
