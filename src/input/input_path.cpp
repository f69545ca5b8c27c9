// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_path.h"


namespace serix {

namespace {

// Windows forms: a drive ("C:") or a network path ("\\server"); the directory then runs up to
// and including the last "\" after that start.
std::size_t WindowsDirLength(const std::string& path) {
    std::size_t p = path.find(':');
    if (p == std::string::npos) p = path.find("\\\\");
    std::size_t after = 0;  // 0-based position just past the last separator
    while (p != std::string::npos) {
        after = p + 1;
        p = path.find('\\', after);
    }
    return after;
}

}  // namespace

InputPathParts SplitInputPath(const std::string& path) {
    std::size_t dirLength = 0;
    // A path of this platform separates its directories by "/", and may hold ":" or "\" inside
    // a name; only a path without "/" is read as a Windows path.
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        dirLength = slash + 1;
    else
        dirLength = WindowsDirLength(path);
    return InputPathParts{path.substr(0, dirLength), path.substr(dirLength)};
}

std::string DefaultOutputRoot(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

}  // namespace serix
