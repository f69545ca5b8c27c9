// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-open dialog's file types: one per row of the kind table, in its order, and last "All
// supported files", under which a file is read as the kind its name gives (as serix-batch
// takes it).
#include <string>
#include <vector>

#include "input/file_kinds.h"
#include "ui/modal_dialogs.h"

namespace serix {

// FileType::kind of "All supported files": the kind comes from the file's name.
inline constexpr int kKindByName = -1;

std::vector<FileType> InputFileTypes(const FileKindTable& kinds = FileKindRows());
// InputFileTypes and "All supported files", every kind's patterns once, as the dialog lists them.
std::vector<FileType> DialogFileTypes(const FileKindTable& kinds = FileKindRows());

// The kind of the type chosen (FileChoice::fileType, 1-based); 0 for no type of the list.
int ChosenKind(const std::vector<FileType>& types, int fileType);
// The same, with the kind of `path`'s name for "All supported files".
int ChosenKind(const std::vector<FileType>& types, int fileType, const std::string& path,
               const FileKindTable& kinds = FileKindRows());

}  // namespace serix
