// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch's output files where other runs, links and failures meet them: a root another run
// is writing, a link at an output's name, a run that fails with its report begun, a CSV file cut
// inside its last row, a band larger than the memory. The real program on files the test writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

namespace fs = std::filesystem;

std::string Example() { return ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt"); }

// The lock a run holds on a root, taken here as another run would hold it.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0666)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

// A root whose lock another run holds: the run ends at once with status 1, naming the root,
// before it touches the files of the run that is writing them. Once the lock is free the run
// goes ahead, and leaves no lock file behind.
TEST(OutputFiles, ARootThatAnotherRunWritesIsLeftToIt) {
    TempDir dir;
    const std::string input = dir.Write("approval.txt", Example());
    const std::string earlierLog = dir.Write("approval.log", "the other run's report");
    {
        HeldLock other(dir.File("approval.lock"));
        const CommandResult run = RunBatchExe({"--quiet", input});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("Another run is writing the output files of the root " + dir.File("approval")),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(ReadFile(earlierLog), "the other run's report");
    }
    const CommandResult run = RunBatchExe({"--quiet", input});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadFile(earlierLog), "the other run's report");
    EXPECT_FALSE(fs::exists(dir.File("approval.lock")));
}

// Two runs on one root at the same time (monthly and annual): each either finishes or ends with
// status 1 because the other holds the root, and the .log and .Prn left are both those of one run.
TEST(OutputFiles, TwoRunsOnOneRootNeverMixTheirFiles) {
    TempDir reference, dir;
    const std::string survey = Example();
    std::vector<std::string> logs, prns;
    for (const char* aggregation : {"monthly", "annual"}) {
        const std::string input = reference.Write(std::string(aggregation) + ".txt", survey);
        ASSERT_EQ(RunBatchExe({"--quiet", "--aggregation", aggregation, "--csv", input}).exitCode, 0);
        logs.push_back(ReadFile(reference.File(std::string(aggregation) + ".log")));
        prns.push_back(ReadFile(reference.File(std::string(aggregation) + ".Prn")));
    }
    // The report's first line names the input, the same for both runs here.
    for (std::string& log : logs) log = log.substr(log.find('\n'));

    const std::string input = dir.Write("approval.txt", survey);
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::string both = BatchCommand({"--quiet", "--aggregation", "monthly", "--csv", input}) + " 2>" +
                                 ShellQuote(dir.File("err1")) + " >/dev/null & first=$!; " +
                                 BatchCommand({"--quiet", "--aggregation", "annual", "--csv", input}) + " 2>" +
                                 ShellQuote(dir.File("err2")) + " >/dev/null; second=$?; wait $first; echo $? $second";
        const CommandResult run = RunShell(both);
        const int first = std::stoi(run.out), second = std::stoi(run.out.substr(run.out.find(' ')));
        for (const auto& [status, err] : {std::pair{first, "err1"}, std::pair{second, "err2"}}) {
            const std::string text = ReadFile(dir.File(err));
            EXPECT_TRUE(status == 0 || (status == 1 && text.find("Another run is writing") != std::string::npos))
                << status << ": " << text;
        }
        ASSERT_TRUE(first == 0 || second == 0);
        std::string log = ReadFile(dir.File("approval.log"));
        log = log.substr(log.find('\n'));
        const std::string prn = ReadFile(dir.File("approval.Prn"));
        const bool monthly = log == logs[0] && prn == prns[0];
        const bool annual = log == logs[1] && prn == prns[1];
        EXPECT_TRUE(monthly || annual) << "the .log and .Prn are not those of one run";
    }
}

// A symbolic link at the name of an output file is replaced by the file; the file it leads to
// keeps its bytes: the .log, the .Prn, the extra files and their temporaries.
TEST(OutputFiles, ALinkAtAnOutputsNameIsReplacedNotWrittenThrough) {
    struct Case {
        const char* name;  // in the run's folder
        std::vector<std::string> flags;
    } cases[] = {
        {"approval.log", {}},
        {"approval.Prn", {}},
        {"approval.json", {"--json"}},
        {"approval.json.partial", {"--json"}},
        {"approval.series.csv.partial", {"--csv"}},
        {"chart.svg.partial", {"--plot", "chart.svg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string input = dir.Write("approval.txt", Example());
        const std::string victim = dir.Write("victim.txt", "someone else's file");
        fs::create_symlink(victim, dir.File(c.name));
        std::vector<std::string> args = {"--quiet"};
        for (const std::string& f : c.flags) args.push_back(f == "chart.svg" ? dir.File(f) : f);
        args.push_back(input);
        const CommandResult run = RunBatchExe(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFile(victim), "someone else's file");
        EXPECT_FALSE(fs::is_symlink(dir.File("approval.log")));
        EXPECT_TRUE(fs::is_regular_file(dir.File("approval.log")));
    }
}

// A run that fails after its report was begun names the files it leaves incomplete: a .Prn that
// is a folder, a limit on the size of files (the report cannot be written whole).
TEST(OutputFiles, AFailureNamesTheFilesItLeavesIncomplete) {
    struct Case {
        const char* name;
        const char* shell;  // before the command
        bool prnFolder;
        const char* failure;
    } cases[] = {
        {"a series file that is a folder", "", true, "approval.Prn (Is a directory)"},
        {"a limit on file sizes", "ulimit -f 2; trap '' XFSZ; ", false, "(File too large)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string input = dir.Write("approval.txt", Example());
        if (c.prnFolder) fs::create_directory(dir.File("approval.Prn"));
        const CommandResult run = RunShell(c.shell + BatchCommand({"--quiet", "--aggregation", "monthly", input}));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.failure), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("; this file is incomplete: " + dir.File("approval.log") + "\n"), std::string::npos)
            << run.err;
    }
}

// A CSV file whose last row has no line end and fewer fields than the header was most likely cut
// inside that row: a note names the line (and counts the other short rows); the file still runs.
// A file that only lacks its last line end, or has short rows but a whole last one, gets no note.
TEST(OutputFiles, ACsvFileCutInsideItsLastRowIsNoted) {
    const std::string header = "variable,date,value,n\n";
    std::string rows;
    for (int year = 1990; year <= 1995; ++year)
        for (const char* item : {"A", "B", "C"})
            rows += std::string(item) + "," + std::to_string(year) + "-06-01," +
                    std::to_string(40 + (year % 7) * 3 + (item[0] - 'A')) + ",100\n";
    struct Case {
        const char* name;
        std::string text;
        const char* note;  // nullptr: none
    } cases[] = {
        {"cut inside the last row", header + rows + "A,1996-06-01,4", "line 20: the last line has no line end and 3 fields of the 4"},
        {"cut, with a short row before", header + "B,1989-06-01,40\n" + rows + "A,1996-06-01,4",
         "line 21: the last line has no line end and 3 fields of the 4 of the row of column names; the file may be cut "
         "short, and that line is read as it stands; 1 other line of the file has fewer fields"},
        {"no last line end", header + rows + "A,1996-06-01,42.2,100", nullptr},
        {"a short row, ended", header + rows + "A,1996-06-01,42.2\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string input = dir.Write("poll.csv", c.text);
        const CommandResult run = RunBatchExe({"--quiet", "--kind", "csv", input});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (c.note == nullptr) {
            EXPECT_EQ(run.err.find("may be cut short"), std::string::npos) << run.err;
        } else {
            EXPECT_NE(run.err.find("serix-batch: note: " + input + ", " + c.note), std::string::npos) << run.err;
        }
    }
}

// A band whose tables do not fit the memory a process may have ends with the program's message
// naming the table and its size, under a limit on memory (a child shell's ulimit).
TEST(OutputFiles, ABandTooLargeForTheMemoryIsNamed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    TempDir dir;
    const std::string input = dir.Write("approval.txt", Example());
    const CommandResult run =
        RunShell("ulimit -v 262144; exec " + BatchCommand({"--quiet", "--aggregation", "annual", "--band", "10000000",
                                                           "--threads", "1", input}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("serix-batch: Serix: Out of memory: the band's table of 10000000 replicates x 1 dimension x "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(" periods needs "), std::string::npos) << run.err;
}

}  // namespace
}  // namespace serix::testing
