// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hint for an ASCII read that fails on a .csv file whose first line names its columns: such a
// file is meant for the CSV reader, which takes columns by name.
#include <string>

#include "state/run_state.h"

namespace serix {

// " The first line of <path> names the columns ...: read it as CSV ..." when path ends in .csv
// and its first line names at least two of the four record fields; empty otherwise.
std::string CsvKindHint(const std::string& path, KindWording wording = KindWording::Flag);

}  // namespace serix
