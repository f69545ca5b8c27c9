// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lotus worksheets (.wk1), versions 1028 to 1030.
#include <string>
#include <string_view>

#include "state/run_state.h"

namespace serix {

// Reads the worksheet at path into the observation table: NumRecords (the range's last row), the
// four record columns by row, Columns (numbered from 0), BeginDate and EndDate; sets the caption
// "<N> Cases read from file: <path>". Asks for missing columns through st.UI.
void ReadWorksheetFile(RunState& st, const std::string& path);

// The same over the file's bytes already in memory; path names the file in messages and the
// caption.
void ReadWorksheetData(RunState& st, std::string_view bytes, const std::string& path);

}  // namespace serix
