// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace serix {

void LineFile::Open(const std::string& path) {
    Close();
    text_.clear();
    // A symbolic link at the path is replaced by the new file, never written through: the file it
    // leads to may be anyone's.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0)
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) RaiseFileError("cannot create " + path + " (" + std::strerror(errno) + ")");
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int err = errno;
        ::close(fd);
        RaiseFileError("cannot create " + path + " (" + std::strerror(err) + ")");
    }
    path_ = path;
}

void LineFile::OpenInMemory(const std::string& path) {
    Close();
    text_.clear();
    path_ = path;
    inMemory_ = true;
    keep_ = true;
}

void LineFile::WriteLine(const std::string& text) {
    if (keep_) text_.append(text).append("\r\n");
    if (inMemory_) return;
    if (file_ == nullptr) RaiseFileError("write to a file that is not open: " + path_);
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() &&
                    std::fwrite("\r\n", 1, 2, file_) == 2 && std::fflush(file_) == 0;
    if (!ok) RaiseFileError("cannot write to " + path_ + " (" + std::strerror(errno) + ")");
}

void LineFile::Close() {
    inMemory_ = false;
    if (file_ == nullptr) return;
    std::FILE* file = file_;
    // Cleared before fclose, because the stream is gone even when closing fails: the raised
    // failure then leaves no pointer for Release to close a second time.
    file_ = nullptr;
    errno = 0;
    // The system may report only now that it could not store what was written (a full or
    // failing disk, a network file system).
    if (std::fclose(file) != 0)
        RaiseFileError("cannot close " + path_ + " (" + std::strerror(errno) + "); the file may be incomplete");
}

void LineFile::Release() noexcept {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    inMemory_ = false;
}

}  // namespace serix
