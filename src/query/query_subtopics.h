#pragma once
// Case selection over a Stata or worksheet file's numeric columns.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

// Asks for the condition, reads the columns it names again from the file, and compacts the
// observation table to the records that satisfy it; the caption, QueryReport and the date range
// follow the records kept.
void QuerySubtopics(RunState& st, std::int32_t recordCount, int columnCount);

}  // namespace serix
