/*
 * Guards the files around a run's output: one check stops the run before the report replaces its
 * own input, and one step clears away a series file left by an earlier run. Both take error codes
 * from the file system instead of its exceptions, so that a failure that ends the run does so with
 * the program's own message.
 */
#include "report/output_guard.h"

#include <filesystem>
#include <system_error>

#include "platform/failure.h"

namespace serix {

namespace fs = std::filesystem;

void CheckOutputSparesInput(const std::string& output, const std::string& input) {
    std::error_code ec;
    if (!fs::exists(output, ec)) return;
    if (!fs::equivalent(input, output, ec)) return;
    RaiseCheck(kProgramName, "The output file " + output + " is the input file " + input +
                                 ", which the report would replace; choose another output file name root.");
}

void RemoveEarlierOutput(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a symbolic link is removed as a link, even
    // one that leads to a directory or to nothing.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status) || fs::is_directory(status)) return;
    // remove also returns false when the file has gone in the meantime; only an error code makes
    // that a failure.
    if (!fs::remove(path, ec) && ec)
        RaiseFileError("cannot remove " + path + ", the series file of an earlier run (" + ec.message() + ")");
}

}  // namespace serix
