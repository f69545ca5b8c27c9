// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stata data sets (.dta): releases 102 to 115 and the tagged releases 117, 118 and 119.
#include <span>
#include <string>

#include "state/run_state.h"

namespace serix {

// Reads the data set at path into the observation table: NumRecords, the four record columns,
// Columns (numbered from 1), BeginDate and EndDate. Asks for missing columns through st.UI.
void ReadStataFile(RunState& st, const std::string& path);

// The same over the file's bytes already in memory; path names the file in messages.
void ReadStataBytes(RunState& st, std::span<const unsigned char> bytes, const std::string& path);

}  // namespace serix
