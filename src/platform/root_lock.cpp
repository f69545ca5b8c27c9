// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/root_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace serix {

std::unique_ptr<RootLock> RootLock::Take(const std::string& dirAndRoot) {
    const std::string path = dirAndRoot + ".lock";
    // A run that ends removes its lock file while it holds it: a run that opened that file just
    // before finds, once it has the lock, that the name no longer leads to it, and opens it anew.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            const int err = errno;
            if (err == EACCES || err == EROFS || err == EPERM || err == ENOENT) return nullptr;
            RaiseFileError("cannot create " + path + ", the lock of the output files (" + std::strerror(err) + ")");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK)
                RaiseCheck(kProgramName, "Another run is writing the output files of the root " + dirAndRoot + " (" +
                                             path + " is locked); wait for it to end or choose another output "
                                             "file name root.");
            RaiseFileError("cannot lock " + path + " (" + std::strerror(err) + ")");
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return std::unique_ptr<RootLock>(new RootLock(path, fd));
        ::close(fd);
    }
    RaiseFileError("cannot lock " + path + ": it is removed and made again as fast as it is opened");
}

RootLock::~RootLock() {
    ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace serix
