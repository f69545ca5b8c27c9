// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader of records given in memory (the library call's data frames): the observation table,
// the columns the case selection may name, and the date range, as the Stata reader leaves them.
#include "state/run_state.h"

namespace serix {

// Reads st.Settings.Memory into the observation table: NumRecords, the four record columns,
// Columns (the query columns, numbered from 1), BeginDate and EndDate. A NaN date or value marks a
// missing reading (the record takes no part but keeps its number); NaN or 0 cases count as 1000.
// No records, a query value list of the wrong length, a date or value beyond a 32-bit float or a
// count beyond 32 bits, and records none of which has both a date and a value raise the failure
// naming the record.
void ReadMemoryRecords(RunState& st);

}  // namespace serix
