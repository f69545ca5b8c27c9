// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input box text of "Query Subtopics".
#include <string>

#include "state/run_state.h"

namespace serix {

// "Column Names:", one line per column in column order (five blanks and its name), then the
// rules of a condition, ending with "Specify a condition for selection" without a line break.
std::string QueryPrompt(const InputColumns& columns);

}  // namespace serix
