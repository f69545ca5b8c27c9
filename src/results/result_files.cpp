// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/result_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/failure.h"
#include "platform/output_guard.h"

namespace serix {

namespace fs = std::filesystem;

std::string PathBesideLog(const AnalysisResult& r, const std::string& suffix) {
    const std::string ext = ".log";
    // The length is tested first, since the subtraction would wrap round for a shorter path. A run
    // that wrote no files has an empty LogPath and so ends here.
    if (r.LogPath.size() < ext.size() || r.LogPath.compare(r.LogPath.size() - ext.size(), ext.size(), ext) != 0)
        RaiseFileError("the run wrote no report beside which to write " + suffix);
    // "out/run.log" with the suffix ".json" gives "out/run.json".
    return r.LogPath.substr(0, r.LogPath.size() - ext.size()) + suffix;
}

void CheckNotRunFile(const AnalysisResult& r, const std::string& path) {
    CheckFurtherOutput(path, r.InputPath, r.LogPath, r.PrnPath);
}

void WriteResultFile(const AnalysisResult& r, const std::string& path, const std::string& text) {
    CheckNotRunFile(r, path);

    const std::string temporary = TemporaryPath(path);
    // The temporary is made afresh: a file or a symbolic link left at its name by anyone is removed,
    // never written through.
    ::unlink(temporary.c_str());
    // O_EXCL makes the open fail if something has taken the name again since the unlink, instead
    // of opening it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (f == nullptr) {
        // errno is kept before close, which may change it. When fdopen fails the descriptor is
        // still ours to close; once it succeeds, fclose closes it.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        RaiseFileError("cannot create " + temporary + " (" + std::strerror(err) + ")");
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int savedErrno = errno;
    // The text may still sit in the stream's buffer, so a full disk may show only at this close.
    // It runs even after a short write, to release the stream, and savedErrno keeps the write's
    // own error from being overwritten.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        RaiseFileError("cannot write " + temporary + " (" + std::strerror(written ? errno : savedErrno) + ")");
    }
    std::error_code ec;
    // Only a fully written and closed file reaches the rename, so after a failure before this step
    // an earlier file at path still has its old contents.
    fs::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        RaiseFileError("cannot replace " + path + " (" + ec.message() + ")");
    }
}

}  // namespace serix
