// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/output_guard.h"

#include <filesystem>
#include <system_error>

#include "platform/failure.h"

namespace serix {

namespace fs = std::filesystem;

// Keeps the outputs of a run off its other files by comparing files on disk, so links and other
// spellings of a path are seen through. The checks only look and raise, while RemoveEarlierOutput
// deletes; a path must therefore be checked against the input before it is removed.
void CheckOutputSparesInput(const std::string& output, const std::string& input) {
    std::error_code ec;
    if (!fs::exists(output, ec)) return;
    if (!fs::equivalent(input, output, ec)) return;
    RaiseCheck(kProgramName, "The output file " + output + " is the input file " + input +
                                 ", which the report would replace; choose another output file name root.");
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    // equivalent reports an error when a file is missing, so the names are compared with their
    // existing leading part resolved.
    return fs::weakly_canonical(fs::absolute(a, ec), ec) == fs::weakly_canonical(fs::absolute(b, ec), ec);
}

void CheckFurtherOutput(const std::string& path, const std::string& input, const std::string& log,
                        const std::string& prn) {
    // For "out.json" this also tests "out.json.partial", which is written first.
    for (const std::string& written : {path, TemporaryPath(path)})
        for (const auto& [other, what] :
             {std::pair{input, "the input file"}, std::pair{log, "the report"}, std::pair{prn, "the series file"}})
            if (SameFile(written, other)) RaiseFileError("will not write " + written + ": it is " + what + " " + other);
}

void RemoveEarlierOutput(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link is removed too.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status) || fs::is_directory(status)) return;
    // False without an error means the file had already gone, which is no failure.
    if (!fs::remove(path, ec) && ec)
        RaiseFileError("cannot remove " + path + ", the series file of an earlier run (" + ec.message() + ")");
}

}  // namespace serix
