// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Stata half of the query column loading over bytes already in memory (LoadStataQueryColumns
// in query_columns.h reads the file and calls it).
#include <span>
#include <string>

#include "state/run_state.h"

namespace serix {

void LoadStataQueryBytes(RunState& st, std::span<const unsigned char> bytes, const std::string& path, int columnCount);

}  // namespace serix
