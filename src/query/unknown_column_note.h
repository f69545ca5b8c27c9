// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A comparison whose name is no column of the file compares 0 in every record: a typed "topik=1"
// keeps nothing and "topik=0" keeps everything, neither saying why. A note names the name and the
// columns it may have meant; the selection itself is applied as typed.
#include <string>
#include <vector>

#include "query/case_selection.h"
#include "state/run_state.h"

namespace serix {

// Columns spelled close to `name` (letter case aside), closest first and in column order among
// equals: at most an edit (a letter added, dropped, changed or two swapped) per three letters of
// the name, and at least one. At most kSpellingCandidates names.
inline constexpr int kSpellingCandidates = 5;
std::vector<std::string> ColumnsSpelledLike(const std::string& name, const InputColumns& columns);

// One note for each distinct name that the selection's comparisons give and no column has.
void NoteUnknownColumns(RunState& st, const CaseSelection& selection, const InputColumns& columns);

}  // namespace serix
