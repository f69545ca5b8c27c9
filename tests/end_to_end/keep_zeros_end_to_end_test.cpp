// SPDX-License-Identifier: GPL-3.0-or-later
// Net scores with ties: readings of exactly 0 taken as no reading (as always) or, with
// --keep-zeros, as readings in the aggregation, the standardization and the pairs.
#include <gtest/gtest.h>

#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

// Four items of leads over six months; A, C and D tie (0) in some months, and C's two March
// polls (+2 and -2) average to 0.
const char* const kNetScores =
    "Item,Date,Value,N\n"
    "A,2016-01-15,3,500\nA,2016-02-15,0,500\nA,2016-03-15,-2,500\nA,2016-04-15,0,500\nA,2016-05-15,4,500\n"
    "A,2016-06-15,-1,500\n"
    "B,2016-01-15,5,800\nB,2016-02-15,2,800\nB,2016-03-15,0,800\nB,2016-04-15,-3,800\nB,2016-05-15,6,800\n"
    "B,2016-06-15,1,800\n"
    "C,2016-01-15,1,600\nC,2016-02-15,-1,600\nC,2016-03-10,2,600\nC,2016-03-20,-2,600\nC,2016-04-15,-4,600\n"
    "C,2016-05-15,2,600\nC,2016-06-15,0,600\n"
    "D,2016-01-15,4,700\nD,2016-02-15,1,700\nD,2016-03-15,-1,700\nD,2016-04-15,-2,700\nD,2016-05-15,5,700\n"
    "D,2016-06-15,0,700\n";

std::string AfterFirstLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

struct NetRun {
    CommandResult command;
    std::string log, prn;
};

NetRun RunNetScores(TempDir& dir, std::vector<std::string> flags) {
    const std::string input = dir.Write("net.txt", kNetScores);
    flags.insert(flags.begin(), {"--aggregation", "monthly"});
    flags.push_back(input);
    NetRun r{RunBatchExe(flags), "", ""};
    if (r.command.exitCode == 0) {
        r.log = ReadFile(dir.File("net.log"));
        r.prn = ReadFile(dir.File("net.Prn"));
    }
    return r;
}

// Without the flag the files are those the program wrote before it had one, byte for byte.
TEST(KeepZeros, OffTheFilesAreAsBefore) {
    TempDir dir;
    const NetRun r = RunNetScores(dir, {"--quiet", "--json"});
    ASSERT_EQ(r.command.exitCode, 0) << r.command.err;
    EXPECT_EQ(ReadFile(dir.File("net.json")).find("\"keep_zeros\":"), std::string::npos);  // no such setting
    EXPECT_EQ(r.prn,
              "2016\t1\t5.211\t4\t14\r\n2016\t2\t2.738\t3\t11\r\n2016\t3\t-0.546\t2\t7\r\n"
              "2016\t4\t-3.416\t3\t11\r\n2016\t5\t1.969\t4\t14\r\n2016\t6\t0.392\t2\t7\r\n");
    const std::string log = AfterFirstLine(r.log);
    EXPECT_EQ(log.substr(0, log.find("Iteration History")),
              " 25  records after date scan\r\n\r\nPeriod: 2016 . 1  to 2016 . 6  6  Time Points\r\n"
              "Number of Series:  4 \r\nExponential Smoothing: On\r\n  \r\n \r\n");
    for (const char* line : {"  1  A    4     .770     .000     1.000     2.550",
                             "  3  C    4     .809     .000     -.500     2.291",
                             "Weighted Average Metric: Mean:   1.06 St. Dev:   2.71"})
        EXPECT_NE(r.log.find(line), std::string::npos) << line;
    // The series hold negative readings beside their zeros: the note names the option.
    EXPECT_NE(r.command.err.find("note: Readings of exactly 0 are taken as no reading: 6 periods of 4 series (A in 2 "
                                 "periods, B in 1 period, C in 2 periods, D in 1 period). These series hold negative "
                                 "readings too, so the zeros may be ties: the option to keep zeros (--keep-zeros, "
                                 "keep_zeros) counts them as readings."),
              std::string::npos)
        << r.command.err;
}

// With the flag every tie is a reading: each item reads all six months, so each period has the
// four items and 4 x 5 pairs, and each item's mean and deviation take its zeros (A: 3, 0, -2, 0,
// 4, -1 has mean 4/6 and deviation sqrt(27.33/6); C's March is the mean 0 of +2 and -2).
TEST(KeepZeros, OnEveryTieIsAReadingInEveryStep) {
    TempDir dir;
    const NetRun r = RunNetScores(dir, {"--quiet", "--keep-zeros", "--json"});
    ASSERT_EQ(r.command.exitCode, 0) << r.command.err;
    EXPECT_NE(ReadFile(dir.File("net.json")).find("\"keep_zeros\": true"), std::string::npos);
    std::size_t at = 0;
    for (int period = 1; period <= 6; ++period) {
        const std::size_t end = r.prn.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << period;
        const std::string line = r.prn.substr(at, end - at);
        EXPECT_EQ(line.substr(0, 7), "2016\t" + std::to_string(period) + "\t") << line;
        EXPECT_EQ(line.substr(line.size() - 5), "\t4\t20") << line;
        at = end + 2;
    }
    for (const char* line : {"  1  A    6     ", "      .667     2.134", "  2  B    6     ", "     1.833     3.023",
                             "  3  C    6     ", "     -.333     1.886", "  4  D    6     ", "     1.167     2.544"})
        EXPECT_NE(r.log.find(line), std::string::npos) << line;
    EXPECT_EQ(r.command.err.find("Readings of exactly 0"), std::string::npos) << r.command.err;
    EXPECT_NE(r.prn, RunNetScores(dir, {"--quiet"}).prn);
}

// Zeros among readings that are never negative (shares) are likely gaps: the note stays as it was.
TEST(KeepZeros, ZerosAmongSharesKeepTheirNote) {
    TempDir dir;
    const std::string input = dir.Write("shares.txt",
                                        "Item,Date,Value,N\nA,2016-01-15,40,500\nA,2016-02-15,0,500\n"
                                        "A,2016-03-15,44,500\nB,2016-01-15,30,500\nB,2016-02-15,33,500\n"
                                        "B,2016-03-15,35,500\n");
    const CommandResult r = RunBatchExe({"--aggregation", "monthly", "--quiet", input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("note: Readings of exactly 0 are taken as no reading: 1 period of 1 series (A in 1 period).\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace serix::testing
