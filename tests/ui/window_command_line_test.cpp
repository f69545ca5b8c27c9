// SPDX-License-Identifier: GPL-3.0-or-later
// The window's command line: --help and --version answer before Qt starts (no display needed),
// Qt's own options pass through, and FILE is what Qt leaves.
#include <gtest/gtest.h>

#include <vector>

#include "support/run_command.h"
#include "ui/window_command_line.h"

namespace serix {
namespace {

WindowCommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "serix");
    return ParseWindowCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(WindowCommandLine, StartsWithTheFileAndTheCheckAsGiven) {
    struct Case {
        std::vector<const char*> args;
        bool startupCheck;
        const char* file;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"poll.dta"}, false, "poll.dta"},
        {{"--startup-check", "data/poll.txt"}, true, "data/poll.txt"},
        {{"data/poll.txt", "--startup-check"}, true, "data/poll.txt"},
        // Options Qt did not take are left for it, as before: they neither stop nor name a file.
        {{"-reverse", "--unknown", "sheet.wk1"}, false, "sheet.wk1"},
    };
    for (const Case& c : cases) {
        const WindowCommandLine cl = Parse(c.args);
        EXPECT_TRUE(cl.start) << cl.error;
        EXPECT_EQ(cl.startupCheck, c.startupCheck);
        EXPECT_EQ(cl.file, c.file);
    }
}

TEST(WindowCommandLine, HelpAndVersionAnswerWithoutADisplay) {
    // A platform that cannot start here: the answers must come before Qt is asked for one.
    const std::string noDisplay = "DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=xcb";
    const testing::CommandResult help = testing::RunExe(SERIX_WINDOW_EXE, {"--help"}, noDisplay);
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("Usage: serix [OPTIONS] [FILE]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--startup-check"), std::string::npos);
    EXPECT_NE(help.out.find("-platform NAME"), std::string::npos);

    const testing::CommandResult version = testing::RunExe(SERIX_WINDOW_EXE, {"--version"}, noDisplay);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "serix " SERIX_VERSION "\n");
}

// The answer that cannot be written to standard output is a failure with the system's reason.
TEST(WindowCommandLine, AHelpTextThatCannotBeWrittenIsAFailure) {
    for (const char* flag : {"--help", "--version"}) {
        const testing::CommandResult r =
            testing::RunShell(testing::ExeCommand(SERIX_WINDOW_EXE, {flag}, "DISPLAY= WAYLAND_DISPLAY="), "/dev/full");
        EXPECT_EQ(r.exitCode, 1) << flag;
        EXPECT_EQ(r.err, "serix: cannot write to standard output (No space left on device)\n") << flag;
    }
}

}  // namespace
}  // namespace serix
