// SPDX-License-Identifier: GPL-3.0-or-later
// Where serix-batch's extra files go, and that none of them ever replaces the input or the report.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/regular_survey.h"
#include "support/run_command.h"

namespace serix::testing {
namespace {

std::string Survey() { return RegularSurvey({1990, 1, 1}, {1995, 12, 31}, 20); }

// A name of the input's own that an output would take is refused before any file is written (the
// extra files are checked with the report's own); the input stays as it was.
TEST(ResultFiles, NeverReplaceTheInputOrTheReport) {
    struct Case {
        const char* name;
        const char* input;
        std::vector<std::string> flags;  // "@" stands for the input's path, "%" for the log's
        const char* refusedPart;
    };
    const Case cases[] = {
        {"json over the input", "poll.json", {"--json"}, "it is the input file"},
        {"plot over the input", "poll.txt", {"--plot", "@"}, "it is the input file"},
        {"plot over the report", "poll.txt", {"--plot", "%"}, "it is the report"},
        {"csv over the input", "poll.series.csv", {"--csv"}, "it is the input file"},
        {"plot written through the input", "chart.svg.partial", {"--plot", "chart.svg"}, "it is the input file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string input = dir.Write(c.input, Survey());
        std::vector<std::string> args{"--quiet", "--root", "poll"};
        for (const std::string& f : c.flags)
            args.push_back(f == "@" ? input : f == "%" ? dir.File("poll.log") : f.ends_with(".svg") ? dir.File(f) : f);
        args.push_back(input);
        const CommandResult run = RunBatchExe(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.refusedPart), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(input), Survey());
        EXPECT_FALSE(std::filesystem::exists(dir.File("poll.log")));
        EXPECT_EQ(run.out, "");
        for (const auto& f : std::filesystem::directory_iterator(dir.Path())) {
            if (f.path() != input) {
                EXPECT_EQ(f.path().string().find(".partial"), std::string::npos) << f.path();
            }
        }
    }
}

// The series CSV is ROOT.series.csv, so that a CSV input is never its name; all go beside the
// report, whole.
TEST(ResultFiles, GoBesideTheReport) {
    TempDir dir;
    const std::string input = dir.Write("polls.csv", Survey());
    const CommandResult run = RunBatchExe({"--quiet", "--csv", "--json", "--plot", dir.File("chart.svg"), input});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Output files are:\n\n" + dir.File("polls.log") + " and\n" + dir.File("polls.Prn") + "\n" +
                           dir.File("polls.series.csv") + "\n" + dir.File("polls.json") + "\n" +
                           dir.File("chart.svg") + "\n");
    EXPECT_EQ(ReadFile(input), Survey());
    EXPECT_EQ(ReadFile(dir.File("chart.svg")).rfind("<?xml", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("chart.svg.partial")));
}

// A file that cannot be written ends the run with a message naming it; the report stays.
TEST(ResultFiles, AnUnwritablePlotIsAFailure) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", Survey());
    const std::string plot = dir.File("missing/chart.svg");
    const CommandResult run = RunBatchExe({"--quiet", "--plot", plot, input});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("serix-batch: Serix: File error: cannot create " + plot), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("poll.log")));
}

}  // namespace
}  // namespace serix::testing
