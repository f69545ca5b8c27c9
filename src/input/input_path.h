// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input path split into its directory and the default output file name root.
#include <string>

namespace serix {

struct InputPathParts {
    std::string InputDir;    // up to and including the last separator
    std::string OutputRoot;  // the file name
};

InputPathParts SplitInputPath(const std::string& path);

// The file name cut before its first "." (poll.final.txt gives poll).
std::string DefaultOutputRoot(const std::string& fileName);

}  // namespace serix
