// SPDX-License-Identifier: GPL-3.0-or-later
// serix --startup-check, headless: the real start-up shows the file dialog on the file named, with
// the file type of its name, and closing it as Cancel ends the program quietly.
#include <gtest/gtest.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

TEST(StartupCheck, TheFileDialogOpensOnTheFileNamedAndCancelEndsTheProgram) {
    TempDir dir;
    struct Case {
        std::string file;  // empty: no FILE argument
        std::string type;
    };
    const Case cases[] = {
        {"", "Stata Dta File *.dta"},  // the dialog's first type, as before
        {dir.Write("poll.txt", "x"), "Ascii File *.txt"},
        {dir.Write("POLL.DTA", "x"), "Stata Dta File *.dta"},
        {dir.Write("sheet.wk1", "x"), "Worksheet *.wk1"},
        {dir.Write("poll.csv", "x"), "Ascii File *.txt"},  // any other name: ASCII, as in serix-batch
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--startup-check"};
        if (!c.file.empty()) args.push_back(c.file);
        const CommandResult r = RunExe(SERIX_WINDOW_EXE, args, "QT_QPA_PLATFORM=offscreen");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string file = c.file.empty() ? "" : "; file " + c.file;
        EXPECT_NE(r.out.find("serix: start-up check: QFileDialog shown" + file + "; type " + c.type),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("closed as Cancel\n"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace serix::testing
