// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "support/failure_of.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::FailureOf;
using testing::ReadFile;
using testing::TempDir;

// The descriptor this process holds open on path (the file a LineFile has open).
int DescriptorOf(const std::string& path) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(entry.path(), ec) == path) return std::stoi(entry.path().filename());
    }
    return -1;
}

TEST(LineFile, LinesEndWithCrLfAndAreOnDiskAtOnce) {
    TempDir dir;
    LineFile f;
    f.Open(dir.File("r.log"));
    f.WriteLine("first");
    EXPECT_EQ(ReadFile(dir.File("r.log")), "first\r\n");
    f.WriteLine("");
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadFile(dir.File("r.log")), "first\r\n\r\n");
    EXPECT_NO_THROW(f.Close());  // nothing open
}

// A write or a close that the system refuses ends the run with the file's name and the reason.
TEST(LineFile, AFailingWriteOrCloseIsReported) {
    LineFile full;
    full.Open("/dev/full");
    const Failure w = FailureOf([&] { full.WriteLine("x"); });
    EXPECT_EQ(w.Text(), "File error: cannot write to /dev/full (No space left on device)");

    TempDir dir;
    const std::string path = std::filesystem::canonical(dir.Path()).string() + "/r.log";
    LineFile f;
    f.Open(path);
    f.WriteLine("line");
    const int fd = DescriptorOf(path);
    ASSERT_GE(fd, 0);
    ::close(fd);  // the close of the file can no longer succeed
    const Failure c = FailureOf([&] { f.Close(); });
    EXPECT_EQ(c.Text(), "File error: cannot close " + path + " (Bad file descriptor); the file may be incomplete");
    EXPECT_FALSE(f.IsOpen());
}

TEST(LineFile, ReleaseAfterAFailureClosesWithoutAWord) {
    TempDir dir;
    const std::string path = std::filesystem::canonical(dir.Path()).string() + "/r.log";
    LineFile f;
    f.Open(path);
    ::close(DescriptorOf(path));
    EXPECT_NO_THROW(f.Release());
    EXPECT_FALSE(f.IsOpen());
}

}  // namespace
}  // namespace serix
