// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch run as a user would: input files written by the test, output files compared.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/report_layout.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

std::string Lines(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r\n";
    return s;
}

// Two items read in 1990 and 1991. Worked out by hand: both standardize to 90 and 110; the
// forward pass gives 100 and 100 * 110/90 = 122.222; the backward pass 122.222 * 90/110 = 100
// and 122.222; their mean, put on the starting metric (mean 0, deviation 1), is -1 and 1. Both
// items correlate 1 with it; with two periods each they take no part in the convergence measure,
// which is therefore 0 from the first pass on, so the second iteration is the closing pass. The
// eigen estimate is 1 + 1 (full coverage) of a possible 2, and the metric is the mean of the item
// means (50, 40) and deviations (10, 10).
TEST(EndToEnd, HandWorkedTwoItemRun) {
    TempDir dir;
    const std::string input = dir.Write("hand.txt",
                                        "Item,Date,Value,N\n"
                                        "A,1990-06-01,40,100\n"
                                        "A,1991-06-01,60,100\n"
                                        "B,1990-06-01,30,100\n"
                                        "B,1991-06-01,50,100\n");
    const CommandResult r = RunBatchExe({"--no-smoothing", "--quiet", input});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::string expectedLog = Lines({
        ("Estimation Report for File: " + input).c_str(),
        " 4  records after date scan",
        "",
        "Period: 1990  to 1991  2  Time Points",
        "Number of Series:  2 ",
        "Exponential Smoothing: Off",
        "  ",
        " ",
        "Iteration History: Dimension  1 ",
        "Iter Convergence Criterion Items Reliability AlphaF AlphaB",
        "   1       .0000      .001     2       1.000  1.000  1.000",
        "   ",
        "  ",
        " ",
        "",
        "Loadings and descriptive variable information",
        "",
        "              Dim 1     Dim 2",
        "     VariableCases   Loading   Loading   Mean    Std Deviation",
        "-------------------------------------------------------",
        "  1  A    2    1.000     .000    50.000    10.000",
        "  2  B    2    1.000     .000    40.000    10.000",
        "",
        "Dimension 1 Information",
        "Eigen Estimate 2. of possible 2.",
        "  Pct Variance Explained: 100.",
        "",
        " ",
        "Weighted Average Metric: Mean:  45.00 St. Dev:  10.00",
        "",
        "",
        "",
        "",
    });
    EXPECT_EQ(ReadFile(dir.File("hand.log")), expectedLog);
    EXPECT_EQ(ReadFile(dir.File("hand.Prn")), Lines({"1990\t-1.000\t2\t2", "1991\t1.000\t2\t2"}));
    EXPECT_NE(r.out.find(dir.File("hand.log") + " and\n" + dir.File("hand.Prn")), std::string::npos);
}

struct ExampleRun {
    const char* name;
    std::vector<std::string> flags;
    LayoutExpectation expect;
};

void PrintTo(const ExampleRun& run, std::ostream* os) { *os << run.name; }

class ExampleLayout : public ::testing::TestWithParam<ExampleRun> {};

TEST_P(ExampleLayout, EveryLineHasTheReportLayout) {
    const ExampleRun& run = GetParam();
    TempDir dir;
    const std::string input = dir.File("approval.txt");
    std::filesystem::copy_file(std::string(SERIX_EXAMPLES) + "/approval.txt", input);
    std::vector<std::string> args = run.flags;
    args.push_back("--quiet");
    args.push_back(input);
    const CommandResult r = RunBatchExe(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::string log = ReadFile(dir.File("approval.log"));
    const LayoutFacts facts = CheckReportLayout(log, ReadFile(dir.File("approval.Prn")), run.expect);
    for (const std::string& p : facts.problems) ADD_FAILURE() << run.name << ": " << p;
    EXPECT_GT(facts.numSeries, 20);
    EXPECT_GT(facts.numPeriods, 1);
    ASSERT_EQ(static_cast<int>(facts.converged.size()), run.expect.dimensions);
    EXPECT_EQ(facts.tableWritten, facts.converged.back()) << run.name;

    // The same input and choices give the same bytes.
    const CommandResult again = RunBatchExe(args);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ReadFile(dir.File("approval.log")), log);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ExampleLayout,
    ::testing::Values(
        ExampleRun{"annual", {}, {"A", 1, 1}},
        ExampleRun{"annual_two_dimensions_unsmoothed", {"--dimensions", "2", "--no-smoothing"}, {"A", 2, 1}},
        ExampleRun{"monthly_two_dimensions", {"--aggregation", "monthly", "--dimensions", "2"}, {"M", 2, 1}},
        ExampleRun{"quarterly_eccentric", {"--aggregation", "quarterly", "--eccentric", "--no-smoothing"}, {"Q", 1, 1}},
        ExampleRun{"daily_two_years",
                   {"--aggregation", "daily", "--begin", "1995-1-1", "--end", "1996-12-31"},
                   {"D", 1, 1}},
        ExampleRun{"five_year_blocks", {"--aggregation", "years", "--years", "5", "--dimensions", "2"}, {"O", 2, 5}}),
    [](const ::testing::TestParamInfo<ExampleRun>& info) { return std::string(info.param.name); });

TEST(EndToEnd, FailuresSayWhatAndWhereAndExitWithOne) {
    TempDir dir;
    const std::string bad = dir.Write("bad.txt", "Item,Date,Value,N\nA,1990-06-01,40,100\nA,1991-06-01,sixty,100\n");
    const CommandResult r = RunBatchExe({"--quiet", bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("serix-batch: "), std::string::npos);
    EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sixty"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.log")));

    const CommandResult missing = RunBatchExe({"--quiet", dir.File("absent.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("absent.txt"), std::string::npos) << missing.err;

    // Every series flat: the header is written, then the run ends saying why.
    const std::string flat = dir.Write("flat.txt", "A,1990-06-01,40,100\nA,1991-06-01,40,100\n");
    const CommandResult f = RunBatchExe({"--quiet", flat});
    EXPECT_EQ(f.exitCode, 1);
    EXPECT_NE(f.err.find("No series"), std::string::npos) << f.err;
    EXPECT_NE(ReadFile(dir.File("flat.log")).find("Number of Series:  0 "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("flat.Prn")));
}

TEST(EndToEnd, ProgressLinesOnStandardError) {
    TempDir dir;
    const std::string input = dir.Write("p.txt", "A,1990-06-01,40,100\nA,1991-06-01,60,100\nB,1990-06-01,30,100\n"
                                                 "B,1991-06-01,50,100\n");
    const CommandResult r = RunBatchExe({"--root", "other", input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Iteration:   1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Execution Completed"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("other.log")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("other.Prn")));
}

// The example with every value moved down by 60 (leads and net scores are often centred on 0):
// standardization does not see a shift, so the series is the same, 60 lower, to the printed
// precision. Readings of exactly 60 would become 0, which is no reading; they are left out of both.
std::string ShiftedExample(double shift, bool shifted) {
    std::istringstream in(ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt"));
    std::string line, out;
    std::getline(in, line);
    out = line + "\n";
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, date, value, cases;
        std::getline(fields, name, ',');
        std::getline(fields, date, ',');
        std::getline(fields, value, ',');
        std::getline(fields, cases);
        const double v = std::stod(value);
        if (v + shift == 0.0) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", shifted ? v + shift : v);
        out += name + "," + date + "," + text + "," + cases + "\n";
    }
    return out;
}

// The value column of every .Prn line.
std::vector<double> PrnValues(const std::string& prn) {
    std::vector<double> values;
    std::istringstream in(prn);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        std::string field;
        while (std::getline(f, field, '\t')) fields.push_back(field);
        // The value is the third field from the end: value, items, pairs.
        values.push_back(std::stod(fields.at(fields.size() - 3)));
    }
    return values;
}

TEST(EndToEnd, ASetShiftedByMinus60GivesTheSameSeriesShiftedByMinus60) {
    TempDir dir;
    const std::string plain = dir.Write("plain.txt", ShiftedExample(-60.0, false));
    const std::string shifted = dir.Write("shifted.txt", ShiftedExample(-60.0, true));
    ASSERT_NE(ReadFile(shifted).find(",-"), std::string::npos);
    struct Case {
        std::vector<std::string> flags;
        double tolerance;
    };
    // The shifted values are other floats, so the standardized cells differ in their last bits.
    // Unsmoothed first dimensions carry that to at most one unit of the third decimal. The
    // smoothing's rate search and the second dimension's residuals amplify it to a few units:
    // there the test allows 0.02, still a thousandth of the series' spread, where the fault it
    // guards against turned the series around.
    const Case cases[] = {
        {{"--aggregation", "monthly", "--no-smoothing"}, 0.0011},
        {{"--aggregation", "quarterly", "--no-smoothing"}, 0.0011},
        {{"--no-smoothing"}, 0.0011},
        {{"--aggregation", "monthly", "--dimensions", "2"}, 0.02},
        {{"--dimensions", "2", "--no-smoothing"}, 0.02},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& f : c.flags) name += f + " ";
        std::vector<std::string> a = c.flags, b = c.flags;
        a.insert(a.end(), {"--quiet", plain});
        b.insert(b.end(), {"--quiet", shifted});
        ASSERT_EQ(RunBatchExe(a).exitCode, 0) << name;
        ASSERT_EQ(RunBatchExe(b).exitCode, 0) << name;
        const std::vector<double> x = PrnValues(ReadFile(dir.File("plain.Prn")));
        const std::vector<double> y = PrnValues(ReadFile(dir.File("shifted.Prn")));
        ASSERT_EQ(x.size(), y.size()) << name;
        ASSERT_GT(x.size(), 10u) << name;
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i] - 60.0, c.tolerance) << name << "line " << i + 1;
    }
}

// Notes go to standard error whatever --quiet says; a band changes neither the report nor the
// series file.
TEST(EndToEnd, NotesAppearOnStandardErrorWithQuietAndTheBandLeavesTheFilesAsTheyWere) {
    TempDir dir;
    std::string text = "Item,Date,Value,N\n";
    const int trend[] = {40, 44, 47, 45, 50, 53, 51, 49};
    for (int t = 0; t < 8; ++t) {
        const std::string year = std::to_string(1990 + t);
        text += "Up," + year + "-06-01," + std::to_string(trend[t]) + ",500\n";
        text += "Down," + year + "-06-01," + std::to_string(95 - trend[t] + t % 2) + ",500\n";
        text += "Net," + year + "-06-01," + std::to_string(trend[t] - 47) + ",500\n";  // one reading of 0
    }
    text += "Once,1993-06-01,50,500\n";
    text += "\nLost,1995-06-01,50,500\n";
    const std::string input = dir.Write("notes.txt", text);

    const CommandResult plain = RunBatchExe({"--quiet", "--no-smoothing", input});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.err.find("Iteration:"), std::string::npos) << plain.err;
    for (const char* piece : {"serix-batch: note: Reading of " , "empty line 27; the 1 line with text after it",
                              "serix-batch: note: Readings of exactly 0 are taken as no reading: 1 period of 1 series (Net",
                              "serix-batch: note: Dropped 1 series with readings in fewer than two periods: Once"})
        EXPECT_NE(plain.err.find(piece), std::string::npos) << piece << "\n" << plain.err;
    const std::string log = ReadFile(dir.File("notes.log"));
    const std::string prn = ReadFile(dir.File("notes.Prn"));
    EXPECT_EQ(log.find("Dropped"), std::string::npos);
    EXPECT_EQ(log.find("exactly 0"), std::string::npos);

    const CommandResult band = RunBatchExe({"--quiet", "--no-smoothing", "--band", "20", "--threads", "2", input});
    ASSERT_EQ(band.exitCode, 0) << band.err;
    EXPECT_EQ(band.err, plain.err);
    EXPECT_EQ(ReadFile(dir.File("notes.log")), log);
    EXPECT_EQ(ReadFile(dir.File("notes.Prn")), prn);

    // Without --quiet the band reports its replicates as they finish.
    const CommandResult loud = RunBatchExe({"--no-smoothing", "--band", "5", input});
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    EXPECT_NE(loud.err.find("Band: 5 of 5 replicates"), std::string::npos) << loud.err;
}

}  // namespace
}  // namespace serix::testing
