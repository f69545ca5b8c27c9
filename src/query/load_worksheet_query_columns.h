// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worksheet half of the query column loading over bytes already in memory
// (LoadWorksheetQueryColumns in query_columns.h reads the file and calls it).
#include <string>
#include <string_view>

#include "state/run_state.h"

namespace serix {

void LoadWorksheetQueryBytes(RunState& st, std::string_view bytes, const std::string& path, int columnCount);

}  // namespace serix
