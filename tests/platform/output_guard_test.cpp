// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/output_guard.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/failure_of.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::FailureOf;
using testing::ReadFile;
using testing::TempDir;
namespace fs = std::filesystem;

// Every way an output path can lead to the input file itself.
TEST(OutputGuard, AnOutputThatIsTheInputUnderAnyNameIsRefused) {
    TempDir dir;
    const std::string input = dir.Write("polls.log", "A,1/1/1990,50,100\n");
    // A hard link is a second name for the same file with no link to resolve, so comparing path
    // texts, even resolved ones, would miss it.
    fs::create_hard_link(input, dir.File("hard.log"));
    fs::create_symlink(input, dir.File("soft.log"));
    // The directory must exist for "sub/../polls.log" to lead back to the input.
    fs::create_directory(dir.File("sub"));
    for (const std::string& output : {input, dir.Dir() + "./polls.log", dir.Dir() + "sub/../polls.log",
                                      dir.File("hard.log"), dir.File("soft.log")}) {
        const Failure f = FailureOf([&] { CheckOutputSparesInput(output, input); }, output);
        EXPECT_EQ(f.Title(), "Serix");
        // The message must quote both paths as the caller gave them, not in a resolved form.
        EXPECT_NE(f.Text().find("The output file " + output + " is the input file " + input), std::string::npos)
            << f.Text();
    }
}

TEST(OutputGuard, OtherFilesAndFilesNotYetWrittenPass) {
    TempDir dir;
    const std::string input = dir.Write("polls.txt", "same bytes\n");
    const std::string copy = dir.Write("polls.log", "same bytes\n");  // equal contents, another file
    EXPECT_NO_THROW(CheckOutputSparesInput(copy, input));
    // The output does not exist yet, the usual state before a first run; on the next line the
    // input is absent too, and neither case may throw.
    EXPECT_NO_THROW(CheckOutputSparesInput(dir.File("polls.Prn"), input));
    EXPECT_NO_THROW(CheckOutputSparesInput(dir.File("new.log"), dir.File("absent.txt")));
}

TEST(OutputGuard, AnEarlierFileIsRemovedAndADirectoryLeftAlone) {
    TempDir dir;
    const std::string earlier = dir.Write("polls.Prn", "1990\t100.000\t2\t2\r\n");
    RemoveEarlierOutput(earlier);
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_NO_THROW(RemoveEarlierOutput(earlier));  // nothing there

    // A directory under the output's name is neither removed nor reported as a failure.
    fs::create_directory(dir.File("d.Prn"));
    RemoveEarlierOutput(dir.File("d.Prn"));
    EXPECT_TRUE(fs::is_directory(dir.File("d.Prn")));

    // A link is removed, not the file it points to.
    const std::string target = dir.Write("kept.txt", "kept\n");
    fs::create_symlink(target, dir.File("link.Prn"));
    RemoveEarlierOutput(dir.File("link.Prn"));
    // symlink_status looks at the link itself. Plain exists follows it, and would also be false
    // for a link left dangling after its target was deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("link.Prn"))));
    EXPECT_EQ(ReadFile(target), "kept\n");
}

}  // namespace
}  // namespace serix
