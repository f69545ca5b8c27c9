#include "ui/input_file_types.h"

namespace serix {

std::vector<FileType> InputFileTypes(const FileKindTable& kinds) {
    std::vector<FileType> types;
    for (const FileKindRow& row : kinds) types.push_back({row.dialogLabel, row.dialogFilter, row.code});
    return types;
}

int ChosenKind(const std::vector<FileType>& types, int fileType) {
    if (fileType < 1 || fileType > static_cast<int>(types.size())) return 0;
    return types[static_cast<std::size_t>(fileType - 1)].kind;
}

}  // namespace serix
