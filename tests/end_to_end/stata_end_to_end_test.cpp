// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch on Stata data sets: the example survey written as ASCII and as Stata data sets of
// an old and a new release gives the same report, and missing columns are answered by --column.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/day_serial.h"
#include "platform/number_text.h"
#include "support/example_rows.h"
#include "support/run_command.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

StataData ExampleData(int release, bool highByteFirst, const char* casesName) {
    StataData d;
    d.release = release;
    d.highByteFirst = highByteFirst;
    d.variables = {{"varname", StataKind::Str, 16},
                   {"date", StataKind::Long},
                   {"value", StataKind::Float},
                   {casesName, StataKind::Int}};
    d.rows = ExampleRows(ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt"));
    return d;
}

// The report without its first line, which names the input file.
std::string WithoutFileLine(const std::string& log) { return log.substr(log.find('\n') + 1); }

TEST(StataEndToEnd, SameReportAsTheAsciiFile) {
    TempDir dir;
    const std::string ascii = dir.File("ascii.txt");
    std::filesystem::copy_file(std::string(SERIX_EXAMPLES) + "/approval.txt", ascii);
    const std::string old = WriteStata(dir, "old.dta", ExampleData(110, true, "n"));
    const std::string modern = WriteStata(dir, "modern.dta", ExampleData(118, false, "n"));

    for (const std::vector<std::string>& flags :
         {std::vector<std::string>{}, std::vector<std::string>{"--aggregation", "quarterly", "--dimensions", "2"}}) {
        auto run = [&](const std::string& input) {
            std::vector<std::string> args = flags;
            args.push_back("--quiet");
            args.push_back(input);
            const CommandResult r = RunBatchExe(args);
            EXPECT_EQ(r.exitCode, 0) << input << ": " << r.err;
        };
        run(ascii);
        run(old);
        run(modern);
        const std::string log = ReadFile(dir.File("ascii.log"));
        ASSERT_GT(log.size(), 1000u);
        EXPECT_EQ(ReadFile(dir.File("old.log")).rfind("Estimation Report for File: " + old + "\r\n", 0), 0u);
        EXPECT_EQ(WithoutFileLine(ReadFile(dir.File("old.log"))), WithoutFileLine(log));
        EXPECT_EQ(WithoutFileLine(ReadFile(dir.File("modern.log"))), WithoutFileLine(log));
        const std::string prn = ReadFile(dir.File("ascii.Prn"));
        ASSERT_FALSE(prn.empty());
        EXPECT_EQ(ReadFile(dir.File("old.Prn")), prn);
        EXPECT_EQ(ReadFile(dir.File("modern.Prn")), prn);
    }
}

TEST(StataEndToEnd, AMissingColumnIsAnsweredByTheColumnFlag) {
    TempDir dir;
    const std::string input = WriteStata(dir, "cnt.dta", ExampleData(117, true, "cnt"));
    const CommandResult unanswered = RunBatchExe({"--quiet", input});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_NE(unanswered.err.find("Serix did not find a column label for N."), std::string::npos) << unanswered.err;
    EXPECT_NE(unanswered.err.find("--column"), std::string::npos) << unanswered.err;

    const CommandResult answered = RunBatchExe({"--quiet", "--column", "N=4", "--kind", "stata", input});
    ASSERT_EQ(answered.exitCode, 0) << answered.err;
    EXPECT_NE(ReadFile(dir.File("cnt.log")).find("Loadings and descriptive variable information"), std::string::npos);
}

// The column list of an unanswered prompt shows the names as the file spells them, but a control
// byte in one (an escape sequence, a line break) must neither act on the terminal nor start a line
// of its own that reads as another column.
TEST(StataEndToEnd, TheColumnListOfAnUnansweredPromptShowsControlBytesEscaped) {
    TempDir dir;
    const std::string input = WriteStata(dir, "esc.dta", ExampleData(117, true, "c\x1b[2J\n2  n"));
    const CommandResult r = RunBatchExe({"--quiet", input});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("\n1  varname\n2  date\n3  value\n4  c\\x1b[2J\\x0a2  n\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

TEST(StataEndToEnd, ADamagedFileEndsTheRunWithItsMessage) {
    TempDir dir;
    const std::string bytes = StataBytes(ExampleData(113, false, "n"));
    const std::string input = dir.Write("cut.dta", bytes.substr(0, bytes.size() - 5));
    const CommandResult r = RunBatchExe({"--quiet", input});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("serix-batch: Read error in Module ReadStataFile: " + input + ", byte "), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("cut.log")));
}

}  // namespace
}  // namespace serix::testing
