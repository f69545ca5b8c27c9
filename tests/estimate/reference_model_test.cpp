// SPDX-License-Identifier: GPL-3.0-or-later
// The whole annual, unsmoothed analysis checked against an independent double-precision model:
// serix-batch runs on small input files and every figure it prints is compared with the model's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference_model.h"
#include "support/report_layout.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

using reference::ModelRun;

// Tolerances. The program stores every statistic as a 32-bit float (relative error ~1e-7 per
// step, a few 1e-6 after the sums of a pass); the model keeps doubles. On these fixtures every
// printed figure lies within half a unit of its last digit of the model's value, so two units leave
// room for float error while any change of method, which moves figures by far more, still shows.
constexpr double kConvergenceTol = 0.0002;  // "#.0000"
constexpr double kThreeDecimalTol = 0.002;  // criterion, reliability, loadings, means, SDs: "#.000"
constexpr double kTwoDecimalTol = 0.02;     // eigen figures, percentages, metric: "###.##", "###.00"
// A latent value lies near 50-65 with an SD of about 3 and is printed with three decimals. Half a
// unit of printing is 0.0005; the float error of the recursion (ratios multiplied over a dozen
// periods, then rescaled) stays below 1e-4 on these fixtures, so one unit is a safe bound and still
// far below any change of method, which moves latent values by hundredths or more.
constexpr double kLatentTol = 0.001;
// The float run must take the same branch at every convergence test and criterion doubling as the
// model; that is only certain when the two sides lie well apart compared with float error.
constexpr double kDecisionMargin = 5e-5;

struct IterationLine {
    int iteration = 0;
    double convergence = 0, criterion = 0, reliability = 0, alphaF = 0, alphaB = 0;
    int items = 0;
};

struct DimensionInfo {
    int dimension = 0;
    double eigen = 0, possible = 0, pct = 0;
};

struct TableRow {
    int number = 0;
    std::string name;
    int cases = 0;
    double loading1 = 0, loading2 = 0, mean = 0, sd = 0;
};

struct ParsedLog {
    int numSeries = -1;
    std::vector<std::vector<IterationLine>> iterations;  // per dimension
    std::vector<DimensionInfo> info;
    std::vector<TableRow> rows;
    double metricMean = NAN, metricSD = NAN;
    std::vector<std::string> problems;
};

struct PrnLine {
    int year = 0;
    double latent = 0;
    int seriesCount = 0, dyadCount = 0;
};

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

bool IsIterationLine(const std::string& line) {
    if (line.size() != 58) return false;
    const std::string first = line.substr(0, 4);
    return first.find_first_not_of(' ') != std::string::npos && first.find_first_not_of(" 0123456789") == std::string::npos;
}

ParsedLog ParseLog(const std::string& bytes) {
    ParsedLog log;
    const std::vector<std::string> lines = SplitCrLfLines(bytes, log.problems);
    // The history runs from its heading to the loadings table, whose rows can be as long as an
    // iteration line.
    bool inHistory = false, inTable = false, previousWasIteration = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int count = 0;
        if (std::sscanf(line.c_str(), "Number of Series: %d", &count) == 1) log.numSeries = count;
        if (line == "Iter Convergence Criterion Items Reliability AlphaF AlphaB") {
            inHistory = true;
            continue;
        }
        if (line == "Loadings and descriptive variable information") inHistory = false;
        const bool iterationLine = inHistory && IsIterationLine(line);
        if (iterationLine) {
            if (!previousWasIteration) log.iterations.emplace_back();
            // Fields end at columns 4, 16, 26, 32, 44, 51 and 58.
            IterationLine it;
            it.iteration = std::atoi(line.substr(0, 4).c_str());
            it.convergence = Number(line.substr(4, 12));
            it.criterion = Number(line.substr(16, 10));
            it.items = std::atoi(line.substr(26, 6).c_str());
            it.reliability = Number(line.substr(32, 12));
            it.alphaF = Number(line.substr(44, 7));
            it.alphaB = Number(line.substr(51, 7));
            log.iterations.back().push_back(it);
        }
        previousWasIteration = iterationLine;

        int dimension = 0;
        if (std::sscanf(line.c_str(), "Dimension %d Information", &dimension) == 1 && i + 2 < lines.size()) {
            DimensionInfo d;
            d.dimension = dimension;
            if (std::sscanf(lines[i + 1].c_str(), "Eigen Estimate %lf of possible %lf", &d.eigen, &d.possible) != 2 ||
                std::sscanf(lines[i + 2].c_str(), "  Pct Variance Explained: %lf", &d.pct) != 1)
                log.problems.push_back("unreadable information block of dimension " + std::to_string(dimension));
            log.info.push_back(d);
        }
        if (!line.empty() && line.find_first_not_of('-') == std::string::npos) {
            inTable = true;
            continue;
        }
        if (inTable) {
            if (line.empty()) {
                inTable = false;
                continue;
            }
            std::istringstream fields(line);
            TableRow r;
            if (!(fields >> r.number >> r.name >> r.cases >> r.loading1 >> r.loading2 >> r.mean >> r.sd))
                log.problems.push_back("unreadable loadings row: " + line);
            log.rows.push_back(r);
        }
        std::sscanf(line.c_str(), "Weighted Average Metric: Mean: %lf St. Dev: %lf", &log.metricMean, &log.metricSD);
    }
    return log;
}

std::vector<PrnLine> ParsePrn(const std::string& bytes, std::vector<std::string>& problems) {
    std::vector<PrnLine> out;
    for (const std::string& line : SplitCrLfLines(bytes, problems)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string s;
        while (std::getline(fields, s, '\t')) f.push_back(s);
        if (f.size() != 4) {
            problems.push_back("series line without four fields: " + line);
            continue;
        }
        out.push_back({std::atoi(f[0].c_str()), Number(f[1]), std::atoi(f[2].c_str()), std::atoi(f[3].c_str())});
    }
    return out;
}

struct Fixture {
    const char* name;
    int dimensions;
    const char* input;
};

// Ten years, one negative item (Worse), several readings a year with different case counts for
// Approve, Worse and Mood, windows that overlap without any item spanning the decade, and Spend read
// every second year.
const char* const kOneDimension = R"(Item,Date,Value,N
Approve,1990-05-04,61.3,600
Approve,1991-11-15,64.6,1000
Approve,1992-03-04,65.4,450
Approve,1992-07-01,66.6,1100
Approve,1993-11-25,64.8,1200
Approve,1994-10-15,60.2,600
Approve,1995-03-04,57.4,1600
Approve,1995-07-01,59.4,900
Approve,1995-11-13,59.0,300
Approve,1996-03-14,59.4,1500
Approve,1997-06-18,62.2,1000
Trust,1992-05-08,55.7,750
Trust,1993-02-14,53.6,800
Trust,1994-10-04,49.1,1200
Trust,1995-02-24,48.8,800
Trust,1996-10-23,52.6,800
Trust,1997-11-22,49.6,1200
Trust,1998-05-10,56.3,750
Trust,1999-06-19,56.9,1200
Worse,1990-06-08,63.9,600
Worse,1991-03-12,61.4,1500
Worse,1992-10-25,56.8,1200
Worse,1993-03-22,60.1,1100
Worse,1993-07-04,59.6,1600
Worse,1994-05-16,64.3,1000
Worse,1995-02-16,66.5,1500
Worse,1996-09-19,67.4,1200
Liberal,1994-10-06,40.8,1000
Liberal,1995-11-07,38.8,600
Liberal,1996-11-18,40.0,1200
Liberal,1997-05-15,41.6,1200
Liberal,1998-10-18,44.5,800
Liberal,1999-11-28,44.0,1000
Spend,1991-09-26,61.5,1500
Spend,1993-06-02,64.1,750
Spend,1995-11-12,59.3,1000
Spend,1997-06-16,61.3,1200
Spend,1999-06-12,65.7,800
Mood,1995-05-15,56.0,1200
Mood,1996-02-26,54.7,1200
Mood,1997-03-28,56.0,1200
Mood,1998-03-26,58.0,300
Mood,1998-07-02,54.3,900
Mood,1999-02-03,57.1,1500
)";

// Twelve years and two unrelated movements, a cycle and a slow rise: Econ, Jobs and Decline
// (negative) follow the cycle, Order, Crime and Rights (negative) the rise, Taxes both; the second
// dimension is estimated from the residuals of the first.
const char* const kTwoDimensions = R"(Item,Date,Value,N
Econ,1988-11-24,49.1,1500
Econ,1989-09-01,50.7,1500
Econ,1990-03-21,55.5,450
Econ,1990-07-06,53.6,300
Econ,1991-06-18,57.9,750
Econ,1992-09-08,56.2,600
Econ,1993-03-28,53.0,800
Econ,1994-03-06,49.2,1100
Econ,1994-07-20,49.2,1600
Econ,1995-03-05,46.5,1000
Econ,1996-11-07,50.0,750
Econ,1997-11-06,51.6,750
Jobs,1990-10-21,58.6,1200
Jobs,1991-03-23,63.8,750
Jobs,1992-05-01,60.7,1000
Jobs,1993-06-06,59.5,800
Jobs,1994-05-27,55.0,800
Jobs,1995-09-01,51.9,1200
Jobs,1996-05-12,52.3,600
Jobs,1997-06-23,55.5,800
Jobs,1998-03-02,58.0,1500
Jobs,1999-02-24,61.6,800
Decline,1988-11-14,64.4,1200
Decline,1989-06-19,64.1,800
Decline,1990-03-20,60.7,1500
Decline,1991-02-25,57.0,750
Decline,1992-03-12,59.4,1100
Decline,1992-07-12,61.1,1600
Decline,1992-11-04,59.9,1100
Decline,1993-10-25,62.2,1200
Decline,1994-06-03,66.3,600
Decline,1995-05-17,66.5,750
Order,1991-05-23,56.5,800
Order,1992-02-10,59.3,1200
Order,1993-10-05,62.7,600
Order,1994-10-10,63.6,1500
Order,1995-02-20,62.0,600
Order,1996-06-02,63.4,1200
Order,1997-06-21,66.6,800
Order,1998-03-02,69.0,1000
Order,1999-05-27,67.6,1000
Crime,1988-03-24,60.0,750
Crime,1989-02-06,61.4,1000
Crime,1990-05-05,64.0,1000
Crime,1991-06-20,63.5,750
Crime,1992-09-15,65.3,750
Crime,1993-03-16,68.7,900
Crime,1993-07-10,67.1,900
Crime,1994-06-27,67.1,600
Crime,1995-03-21,67.0,1200
Crime,1996-02-16,69.9,750
Rights,1992-09-26,64.2,800
Rights,1993-11-26,61.2,600
Rights,1994-10-19,60.1,800
Rights,1995-09-23,62.3,800
Rights,1996-05-27,60.0,1500
Rights,1997-10-10,57.0,1500
Rights,1998-10-06,58.0,800
Rights,1999-11-09,59.5,1200
Taxes,1988-10-09,56.9,800
Taxes,1990-10-26,60.7,1500
Taxes,1992-05-09,63.9,800
Taxes,1994-05-27,61.0,1000
Taxes,1996-11-28,59.7,750
Taxes,1998-09-05,65.5,800
)";

// Records in date order, as a survey archive lists them, so series are numbered by first
// appearance and the table must be sorted. Flat (all 50), Once (one reading) and Split (two
// readings in one year) are dropped from between kept series; no item was read in 2005, so that
// year is carried over in both passes; Pessimism moves against the rest. Brief, read in three
// years only and loading weakly, stays out of the convergence measure; counted, it would raise the
// measure of the third iteration from .0069 to .0098.
const char* const kScreening = R"(Item,Date,Value,N
Support,2001-02-05,50.0,500
Favor,2001-02-19,49.3,500
Flat,2001-08-06,50.0,800
Satisfied,2001-08-17,53.8,1300
Pessimism,2002-02-02,65.7,500
Split,2002-03-01,40.0,600
Brief,2002-04-01,54.0,1300
Satisfied,2002-04-26,59.9,700
Support,2002-06-13,53.7,1000
Split,2002-09-01,44.0,600
Support,2003-02-03,57.7,500
Satisfied,2003-03-26,62.6,250
Flat,2003-04-10,50.0,800
Favor,2003-08-03,56.1,1000
Pessimism,2003-08-11,62.3,500
Satisfied,2003-09-06,63.9,1750
Favor,2004-02-07,53.4,500
Confidence,2004-06-01,50.3,1000
Once,2004-10-08,45.0,900
Satisfied,2004-10-26,62.0,500
Pessimism,2004-10-27,65.1,1300
Confidence,2006-04-08,48.4,500
Flat,2006-04-27,50.0,800
Pessimism,2006-08-01,68.6,1000
Favor,2006-08-23,51.6,1300
Support,2006-10-12,51.7,500
Satisfied,2006-10-13,57.3,500
Confidence,2007-02-02,43.0,500
Support,2007-03-12,49.8,250
Pessimism,2007-08-21,72.3,500
Support,2007-09-19,48.3,1750
Satisfied,2007-10-01,54.6,700
Brief,2007-10-10,56.0,1000
Pessimism,2008-03-27,68.6,250
Favor,2008-08-03,52.3,1300
Confidence,2008-08-17,44.6,700
Pessimism,2008-09-03,72.6,1750
Support,2008-10-05,50.4,1300
Confidence,2009-04-14,50.1,700
Favor,2009-06-03,53.1,1000
Brief,2009-08-28,59.0,700
Pessimism,2009-10-10,65.0,700
)";

const Fixture kFixtures[] = {
    {"OneDimension", 1, kOneDimension},
    {"TwoDimensions", 2, kTwoDimensions},
    {"Screening", 1, kScreening},
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

class ReferenceModelTest : public ::testing::TestWithParam<Fixture> {};

// The fixture itself must exercise the method: several iterations, a negative loading, and no
// decision close enough to its threshold for float error to tip it.
void CheckFixtureIsMeaningful(const ModelRun& model) {
    for (size_t d = 0; d < model.dimensions.size(); ++d) {
        ASSERT_TRUE(model.dimensions[d].converged) << "dimension " << d + 1 << " does not converge in the model";
        EXPECT_GE(model.dimensions[d].iterations.size(), 3u) << "dimension " << d + 1 << " settles too fast to test the loop";
    }
    bool negative = false;
    for (double l : model.loading[0]) negative = negative || l < 0;
    EXPECT_TRUE(negative) << "no item loads negatively on dimension 1";
    ASSERT_GT(model.decisionMargin, kDecisionMargin)
        << "a convergence test or criterion doubling lies too close to its threshold; change the fixture";
}

TEST_P(ReferenceModelTest, ReportAndSeriesFileMatchTheModel) {
    const Fixture& f = GetParam();
    const ModelRun model = reference::RunModel(f.input, f.dimensions);
    CheckFixtureIsMeaningful(model);
    if (HasFatalFailure()) return;

    TempDir dir;
    const std::string input = dir.Write("ref.txt", f.input);
    std::vector<std::string> args = {"--no-smoothing", "--quiet"};
    if (f.dimensions == 2) args.insert(args.end(), {"--dimensions", "2"});
    args.push_back(input);
    const CommandResult r = RunBatchExe(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const ParsedLog log = ParseLog(ReadFile(dir.File("ref.log")));
    std::vector<std::string> prnProblems;
    const std::vector<PrnLine> prn = ParsePrn(ReadFile(dir.File("ref.Prn")), prnProblems);
    for (const std::string& p : log.problems) ADD_FAILURE() << "log: " << p;
    for (const std::string& p : prnProblems) ADD_FAILURE() << "series file: " << p;

    const size_t N = model.names.size();
    EXPECT_EQ(log.numSeries, static_cast<int>(N)) << "series kept after screening";

    // Iteration history, dimension by dimension.
    ASSERT_EQ(log.iterations.size(), model.dimensions.size()) << "blocks of iteration lines";
    for (size_t d = 0; d < model.dimensions.size(); ++d) {
        const auto& want = model.dimensions[d].iterations;
        const auto& got = log.iterations[d];
        EXPECT_EQ(got.size(), want.size()) << "iterations of dimension " << d + 1;
        for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
            const std::string at = "dimension " + std::to_string(d + 1) + " iteration " + std::to_string(i + 1);
            EXPECT_EQ(got[i].iteration, static_cast<int>(i + 1)) << at;
            EXPECT_NEAR(got[i].convergence, want[i].convergence, kConvergenceTol) << at << " convergence";
            EXPECT_NEAR(got[i].criterion, want[i].criterion, 1e-9) << at << " criterion";
            EXPECT_EQ(got[i].items, want[i].items) << at << " items";
            EXPECT_NEAR(got[i].reliability, want[i].reliability, kThreeDecimalTol) << at << " reliability";
            EXPECT_EQ(got[i].alphaF, 1.0) << at << " AlphaF without smoothing";
            EXPECT_EQ(got[i].alphaB, 1.0) << at << " AlphaB without smoothing";
        }
    }

    // Loadings table: written once, after the last dimension.
    ASSERT_EQ(log.rows.size(), N) << "rows of the loadings table";
    for (size_t j = 0; j < N; ++j) {
        const TableRow& row = log.rows[j];
        const std::string at = "series " + std::to_string(j + 1) + " (" + model.names[j] + ")";
        EXPECT_EQ(row.number, static_cast<int>(j + 1)) << at;
        EXPECT_EQ(row.name, model.names[j]) << at;
        EXPECT_EQ(row.cases, model.periodsWithData[j]) << at << " periods with data";
        EXPECT_NEAR(row.loading1, model.loading[0][j], kThreeDecimalTol) << at << " loading 1";
        EXPECT_NEAR(row.loading2, model.loading[1][j], kThreeDecimalTol) << at << " loading 2";
        EXPECT_NEAR(row.mean, model.seriesMean[j], kThreeDecimalTol) << at << " mean";
        EXPECT_NEAR(row.sd, model.seriesSD[j], kThreeDecimalTol) << at << " SD";
    }

    // Dimension figures.
    ASSERT_EQ(log.info.size(), model.dimensions.size()) << "dimension information blocks";
    for (size_t d = 0; d < model.dimensions.size(); ++d) {
        const reference::ModelDimension& want = model.dimensions[d];
        const std::string at = "dimension " + std::to_string(d + 1);
        EXPECT_EQ(log.info[d].dimension, static_cast<int>(d + 1)) << at;
        EXPECT_NEAR(log.info[d].eigen, want.eigenEstimate, kTwoDecimalTol) << at << " eigen estimate";
        EXPECT_NEAR(log.info[d].possible, want.eigenPossible, kTwoDecimalTol) << at << " eigen possible";
        EXPECT_NEAR(log.info[d].pct, 100 * want.pctVariance, kTwoDecimalTol) << at << " percent of variance";
    }
    EXPECT_NEAR(log.metricMean, model.metricMean, kTwoDecimalTol) << "metric mean";
    EXPECT_NEAR(log.metricSD, model.metricSD, kTwoDecimalTol) << "metric SD";

    // Series file: every dimension's periods in order, with the first extraction's counts.
    const int T = model.numPeriods;
    ASSERT_EQ(prn.size(), model.dimensions.size() * T) << "lines of the series file";
    for (size_t d = 0; d < model.dimensions.size(); ++d)
        for (int p = 0; p < T; ++p) {
            const PrnLine& line = prn[d * T + p];
            const std::string at = "dimension " + std::to_string(d + 1) + " year " + std::to_string(model.firstYear + p);
            EXPECT_EQ(line.year, model.firstYear + p) << at;
            EXPECT_NEAR(line.latent, model.dimensions[d].latent[p], kLatentTol) << at << " latent";
            EXPECT_EQ(line.seriesCount, model.periodSeriesCount[p]) << at << " series count";
            EXPECT_EQ(line.dyadCount, model.periodDyadCount[p]) << at << " dyad count";
        }
}

INSTANTIATE_TEST_SUITE_P(Reference, ReferenceModelTest, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace serix::testing
