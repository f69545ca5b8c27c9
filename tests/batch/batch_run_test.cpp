// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch as a user runs it, where a run could lose or pass off data: an input named like
// its report, a failing write, a signal. The real program on files written by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <thread>

#include "platform/day_serial.h"
#include "support/example_rows.h"
#include "support/run_command.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

namespace fs = std::filesystem;

const char* const kTwoItems =
    "A,1990-06-01,40,100\nA,1991-06-01,60,100\nB,1990-06-01,30,100\nB,1991-06-01,50,100\n";

// An input that the report or the series file would replace is refused before any file is
// written: as NAME.log or NAME.Prn, and under another name (a hard link the root leads to).
TEST(BatchRun, AnInputIsNeverReplacedByTheReport) {
    TempDir dir;
    StataData stata;
    stata.variables = {{"varname", StataKind::Str, 8}, {"date", StataKind::Long}, {"value", StataKind::Double},
                       {"n", StataKind::Int}};
    stata.rows = ExampleRows(kTwoItems);
    const std::string stataBytes = StataBytes(stata);
    fs::create_directory(dir.File("linked"));
    const std::string linked = dir.Write("linked/data.txt", kTwoItems);
    fs::create_hard_link(linked, dir.File("linked/copy.log"));

    struct Case {
        std::string input, bytes;
        std::vector<std::string> flags;
        std::string other;  // the output that must not appear either
    };
    const std::vector<Case> cases = {
        {dir.Write("polls.log", kTwoItems), kTwoItems, {}, dir.File("polls.Prn")},
        {dir.Write("other.Prn", kTwoItems), kTwoItems, {"--kind", "ascii"}, dir.File("other.log")},
        {dir.Write("survey.Prn", stataBytes), stataBytes, {"--kind", "stata"}, dir.File("survey.log")},
        {linked, kTwoItems, {"--root", "copy"}, dir.File("linked/copy.Prn")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.flags;
        args.push_back("--quiet");
        args.push_back(c.input);
        const CommandResult r = RunBatchExe(args);
        EXPECT_EQ(r.exitCode, 1) << c.input;
        EXPECT_NE(r.err.find("is the input file " + c.input), std::string::npos) << r.err;
        EXPECT_EQ(ReadFile(c.input), c.bytes) << c.input;
        EXPECT_FALSE(fs::exists(c.other)) << c.other;
        EXPECT_EQ(r.out, "");
    }
}

// A run's .log and .Prn always come from the same run: the new log never stands beside the series
// file of an earlier one.
TEST(BatchRun, AnEarlierSeriesFileGoesWhenTheNewLogIsCreated) {
    TempDir dir;
    const std::string input = dir.Write("flat.txt", "A,1990-06-01,40,100\nA,1991-06-01,40,100\n");
    dir.Write("flat.Prn", "1990\t100.000\t1\t1\r\n");
    const CommandResult r = RunBatchExe({"--quiet", input});
    EXPECT_EQ(r.exitCode, 1);  // every series is flat: the header is written, then the run ends
    EXPECT_TRUE(fs::exists(dir.File("flat.log")));
    EXPECT_FALSE(fs::exists(dir.File("flat.Prn")));
}

// A huge reading no longer gives a report of zeros and NaN with status 0: beyond what the float
// arithmetic can carry it is refused as it is read, and what overflows later (a series whose
// spread puts the output metric near the float range) ends the run naming series, value and step.
TEST(BatchRun, HugeValuesEndTheRunSayingWhereInsteadOfAReportOfNothing) {
    TempDir dir;
    const std::string refused = dir.Write("refused.txt", "A,1990-06-01,40,100\nA,1991-06-01,2e19,100\n"
                                                         "B,1990-06-01,30,100\nB,1991-06-01,50,100\n");
    const CommandResult r = RunBatchExe({"--quiet", refused});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(refused + ", data line 2: the value field \"2e19\" is outside -1e18 to 1e18"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir.File("refused.log")));

    std::string wide;
    for (int year = 1950; year < 2000; ++year) {
        const std::string date = std::to_string(year) + "-06-01,";
        wide += "A," + date + std::to_string((year * 7919) % 97 + 1) + "e16,100\n";
        wide += "B," + date + std::to_string(40 + (year * 31) % 17) + ",100\n";
    }
    const std::string overflowing = dir.Write("wide.txt", wide);
    const CommandResult o = RunBatchExe({"--quiet", overflowing});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("serix-batch: Serix: Overflow: the loading of series \"A\" on dimension 1 is nan"),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(fs::exists(dir.File("wide.Prn")));
}

// A note names a series as the input spells it; a control byte in the name (here a sequence that
// sets the terminal's title) reaches standard error escaped.
TEST(BatchRun, NotesShowControlBytesOfNamesEscaped) {
    TempDir dir;
    const std::string input = dir.Write("names.txt", std::string(kTwoItems) + "C\x1b]0;x\x07,1990-06-01,40,100\n");
    const CommandResult r = RunBatchExe({"--quiet", input});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("serix-batch: note: Dropped 1 series with readings in fewer than two periods: "
                         "C\\x1b]0;x\\x07 (1 period)."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.err.find('\x07'), std::string::npos);
}

// An ASCII file is read twice; a pipe gives its text once. Read from one (a "|" into /dev/stdin,
// a named FIFO without a writer) the run ends saying so, instead of failing on a line in the middle
// of the text or waiting for ever to open the FIFO again.
TEST(BatchRun, APipeAsTheInputIsRefusedForWhatItIs) {
    TempDir dir;
    const std::string text = dir.Write("two.txt", kTwoItems);
    const std::string fifo = dir.File("fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string command, path;
    } cases[] = {
        {"cat " + ShellQuote(text) + " | " + BatchCommand({"--quiet", "/dev/stdin"}), "/dev/stdin"},
        {"timeout -k 1 20 " + BatchCommand({"--quiet", fifo}), fifo},
    };
    for (const auto& c : cases) {
        const CommandResult r = RunShell(c.command);
        EXPECT_EQ(r.exitCode, 1) << c.path;
        EXPECT_NE(r.err.find("serix-batch: Read error in Module PreRead: " + c.path + " is a pipe, not a file"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_FALSE(fs::exists(dir.File("fifo.log")));
}

// Under a limit on its memory, an input that needs more ends the run with a message and status
// 1 instead of an abort (status 134): a whole binary file too big to hold, a line that is never
// ended (read as it streams, and counted rather than held).
TEST(BatchRun, RunningOutOfMemoryEndsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    TempDir dir;
    const std::string dta = dir.File("big.dta");
    const std::string txt = dir.File("big.txt");
    { std::ofstream create(dta); }
    // Text at the start, so that the file is read as one (a byte 0 there would mark it binary).
    { std::ofstream(txt, std::ios::binary) << std::string(1 << 16, 'x'); }
    fs::resize_file(dta, std::uintmax_t{1} << 30);  // sparse: no disk space is taken
    fs::resize_file(txt, std::uintmax_t{300} << 20);
    const std::string limit = "ulimit -v 262144; exec ";  // 256 MB of address space
    const CommandResult d = RunShell(limit + BatchCommand({"--quiet", dta}));
    EXPECT_EQ(d.exitCode, 1) << d.err;
    EXPECT_NE(d.err.find("serix-batch: Serix: Out of memory: reading " + dta + " needs 1073741824 bytes"),
              std::string::npos)
        << d.err;
    const CommandResult t = RunShell(limit + BatchCommand({"--quiet", txt}));
    EXPECT_EQ(t.exitCode, 1) << t.err;
    EXPECT_NE(t.err.find(txt + ", line 1: the line has 314572800 characters, more than the 32767"), std::string::npos)
        << t.err;
}

// Threads for the band that the system refuses (here each thread's stack does not fit the limit
// on address space) are done without: the band is the same as on one thread, not an abort.
TEST(BatchRun, ABandGoesOnWithTheThreadsTheSystemGives) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    TempDir dir;
    const std::string input = dir.Write("approval.txt", ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt"));
    const std::vector<std::string> band = {"--quiet", "--aggregation", "monthly", "--band", "12", "--csv"};
    std::vector<std::string> one = band, many = band;
    one.insert(one.end(), {"--threads", "1", "--root", "one", input});
    many.insert(many.end(), {"--threads", "16", "--root", "many", input});
    ASSERT_EQ(RunBatchExe(one).exitCode, 0);
    // Under 256 MiB of address space, stacks of 64 MiB leave room for a few threads, stacks of
    // 1 GiB for none (the replicates then run on the calling thread).
    for (const char* stackKiB : {"65536", "1048576"}) {
        SCOPED_TRACE(stackKiB);
        fs::remove(dir.File("many.series.csv"));
        const CommandResult r =
            RunShell("ulimit -v 262144; ulimit -s " + std::string(stackKiB) + "; exec " + BatchCommand(many));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadFile(dir.File("many.series.csv")), ReadFile(dir.File("one.series.csv")));
    }
}

// A survey long enough that its estimation lasts a while: a thousand items read over 88 years,
// analysed by day in two dimensions.
std::string LongSurvey() {
    std::mt19937 gen(11);
    std::string text;
    const std::int32_t first = SerialFromDate(1910, 1, 1);
    for (int item = 1; item <= 1000; ++item) {
        std::int32_t day = first + static_cast<std::int32_t>(gen() % 31000);
        const int level = 30 + static_cast<int>(gen() % 40);
        for (int k = 0; k < 32 && day < first + 32000; ++k, day += 3 + static_cast<std::int32_t>(gen() % 58))
            text += "S" + std::to_string(item) + "," + IsoDateText(day) + "," +
                    std::to_string(level + static_cast<int>(gen() % 11)) + ",1000\n";
    }
    return text;
}

// A signal during a run is taken as Cancel: the run stops at its next Cancel check, says which
// files it leaves incomplete, and exits with 128 + the signal's number. The series file of an
// earlier run is gone as soon as the new log exists, so an incomplete log never stands beside a
// whole series file that looks like its own.
TEST(BatchRun, ASignalEndsTheRunNamingTheIncompleteFiles) {
    TempDir dir;
    const std::string input = dir.Write("long.txt", LongSurvey());
    const std::string log = dir.File("long.log"), prn = dir.File("long.Prn");
    const struct {
        int signal;
        const char* name;
    } signals[] = {{SIGTERM, "SIGTERM (signal 15)"}, {SIGINT, "SIGINT (signal 2)"}, {SIGHUP, "SIGHUP (signal 1)"}};
    for (const auto& s : signals) {
        SCOPED_TRACE(s.name);
        fs::remove(log);
        dir.Write("long.Prn", "1910\t100.000\t1\t1\r\n");  // an earlier run's
        RunningBatch run({"--aggregation", "daily", "--dimensions", "2", input});
        ASSERT_GT(run.Pid(), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(log) && !run.Ended() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(run.Ended()) << "the run ended before it could be signalled";
        ASSERT_EQ(kill(run.Pid(), s.signal), 0);
        const CommandResult r = run.Wait();

        EXPECT_EQ(r.exitCode, 128 + s.signal) << r.err;
        const std::string said = "serix-batch: the run was interrupted by " + std::string(s.name) +
                                 "; these files are incomplete: " + log;
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
        const std::string report = ReadFile(log);
        EXPECT_EQ(report.rfind("Estimation Report for File: " + input, 0), 0u);
        EXPECT_EQ(report.find("Weighted Average Metric"), std::string::npos);
        // Either the run stopped before its first dimension ended (no series file), or the new
        // series file is named as incomplete too.
        if (fs::exists(prn)) {
            EXPECT_NE(r.err.find(said + " " + prn), std::string::npos) << r.err;
            EXPECT_NE(ReadFile(prn).rfind("1910\t100.000\t1\t1\r\n", 0), 0u);
        }
        EXPECT_EQ(r.out, "");
    }
}

// A signal during the band comes after the report is finished: its files are named as whole, not
// passed over as if the run had written nothing.
TEST(BatchRun, ASignalDuringTheBandNamesTheReportAsWhole) {
    TempDir dir;
    const std::string input = dir.Write("approval.txt", ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt"));
    const std::string log = dir.File("approval.log"), prn = dir.File("approval.Prn");
    RunningBatch run({"--aggregation", "monthly", "--band", "1000000", "--threads", "1", "--csv", input});
    ASSERT_GT(run.Pid(), 0);
    // The report's last lines: the metric, then four empty lines; the files are closed right after.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto finished = [&] {
        const std::string text = ReadFile(log);
        return text.find("Weighted Average Metric") != std::string::npos && text.ends_with("\r\n\r\n\r\n\r\n");
    };
    while (!finished() && !run.Ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(run.Ended()) << "the run ended before it could be signalled";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
    const CommandResult r = run.Wait();

    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    EXPECT_NE(r.err.find("serix-batch: the run was interrupted by SIGTERM (signal 15) after its report was finished; "
                         "these files are whole: " + log + " " + prn + "; nothing further was written\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(prn));
    EXPECT_FALSE(fs::exists(dir.File("approval.series.csv")));
    EXPECT_EQ(r.out, "");
}

// The names of the output files, or the help text, that cannot be written to standard output
// make the run a failure that says so.
TEST(BatchRun, AFailingStandardOutputIsReported) {
    TempDir dir;
    const std::string input = dir.Write("two.txt", kTwoItems);
    const CommandResult r = RunBatchExe({"--quiet", input}, "/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.ends_with("\nserix-batch: cannot write to standard output (No space left on device)\n")) << r.err;
    EXPECT_TRUE(fs::exists(dir.File("two.Prn")));  // the run itself was complete

    const CommandResult help = RunBatchExe({"--help"}, "/dev/full");
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_EQ(help.err, "serix-batch: cannot write to standard output (No space left on device)\n");
}

// A log the system cannot store ends the run as soon as a line fails, naming the file. (A link at
// the log's name is replaced, not written through, so the system's refusal comes from a limit on
// the size of files, its signal ignored.)
TEST(BatchRun, AFailingReportFileIsReported) {
    TempDir dir;
    const std::string input = dir.Write("two.txt", kTwoItems);
    const CommandResult r =
        RunShell("ulimit -f 1; trap '' XFSZ; exec " + BatchCommand({"--quiet", "--root", "full", input}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write to " + dir.File("full.log") + " (File too large)"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace serix::testing
