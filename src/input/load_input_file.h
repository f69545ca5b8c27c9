// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading the input file by its kind's row, and the line that names what a file of another kind
// looks like.
#include <string>
#include <string_view>

#include "input/file_kinds.h"
#include "state/run_state.h"

namespace serix {

// Reads the file at Settings.InputPath as the row of Settings.FileKind reads it. A failure of its
// reader is an input failure; when the file's first bytes show another kind, the reader's message
// gains a line naming that kind and the type to choose (as Settings.KindChoice words it).
void LoadInputFile(RunState& st);

// "It looks like a text file: choose --kind ascii." for a file whose first bytes (head) show a
// kind other than row's; empty when they show row's own, a kind of the same family, text read as
// text, or nothing known.
std::string OtherKindLine(std::string_view head, const FileKindRow& row, KindWording wording,
                          const FileKindTable& rows = FileKindRows());

}  // namespace serix
