// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The second read of the input file for the case selection, by file kind.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

// Fills st.Query.QueryValues(1..recordCount, 1..columnCount) for the columns in
// st.Query.QueryColumns from the Stata data set or worksheet at InputPath. With no column to
// read the file is not opened and the table has no columns.
void LoadQueryColumns(RunState& st, std::int32_t recordCount, int columnCount);

}  // namespace serix
