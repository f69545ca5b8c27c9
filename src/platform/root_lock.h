// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An advisory lock on an output root: two runs writing one root at once would leave a report and
// a series file mixed from both. The lock is a flock on ROOT.lock beside the outputs, taken before
// the report is opened and held until the run's results are let go; the kernel frees it when a
// process ends, however it ends, so a run cut short blocks nobody.
#include <memory>
#include <string>

namespace serix {

class RootLock {
public:
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;
    ~RootLock();

    // Locks `dirAndRoot` + ".lock", creating the file. Raises the program's check, naming the root,
    // when another run holds it, and the file failure when the lock file cannot be made for another
    // reason than a folder that cannot be written (nullptr then: the report's own creation fails
    // with its message).
    static std::unique_ptr<RootLock> Take(const std::string& dirAndRoot);

    const std::string& Path() const { return path_; }

private:
    RootLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_;
};

}  // namespace serix
