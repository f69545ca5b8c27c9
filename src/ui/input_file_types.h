#pragma once
// The file-open dialog's file types: one per row of the kind table, in its order.
#include <vector>

#include "input/file_kinds.h"
#include "ui/modal_dialogs.h"

namespace serix {

std::vector<FileType> InputFileTypes(const FileKindTable& kinds = FileKindRows());

// The kind of the type chosen (FileChoice::fileType, 1-based); 0 for no type of the list.
int ChosenKind(const std::vector<FileType>& types, int fileType);

}  // namespace serix
