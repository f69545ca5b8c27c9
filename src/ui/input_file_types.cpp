// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input_file_types.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace serix {

// Turns the kind table into the dialog's list of types, and the dialog's answer back into a kind.
// The list keeps the table's order with the catch-all entry appended last, so an answer is a
// position in that same vector; ChosenKind must be given the vector that was shown.
std::vector<FileType> InputFileTypes(const FileKindTable& kinds) {
    std::vector<FileType> types;
    for (const FileKindRow& row : kinds) types.push_back({row.dialogLabel, row.dialogFilter, row.code});
    return types;
}

std::vector<FileType> DialogFileTypes(const FileKindTable& kinds) {
    std::vector<FileType> types = InputFileTypes(kinds);
    // The dialog matches either letter case of a pattern: each is listed once, in lower case.
    std::vector<std::string> patterns;
    for (const FileKindRow& row : kinds) {
        std::istringstream words(row.dialogFilter);
        for (std::string p; words >> p;) {
            std::transform(p.begin(), p.end(), p.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // The first appearance fixes the place: rows "*.TXT *.dat" and "*.txt" give "*.txt
            // *.dat".
            if (std::find(patterns.begin(), patterns.end(), p) == patterns.end()) patterns.push_back(p);
        }
    }
    std::string all;
    for (const std::string& p : patterns) all += (all.empty() ? "" : " ") + p;
    types.push_back({"All supported files", all, kKindByName});
    return types;
}

int ChosenKind(const std::vector<FileType>& types, int fileType) {
    // With three types, 3 reads types[2]. QtModalDialogs::OpenFile returns 0 when the selected
    // filter is not in its list.
    if (fileType < 1 || fileType > static_cast<int>(types.size())) return 0;
    return types[static_cast<std::size_t>(fileType - 1)].kind;
}

int ChosenKind(const std::vector<FileType>& types, int fileType, const std::string& path, const FileKindTable& kinds) {
    const int kind = ChosenKind(types, fileType);
    return kind == kKindByName ? FileKindFromName(path, kinds) : kind;
}

}  // namespace serix
