// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch with weekly periods: ISO weeks across a year end, in every output and every form
// of the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/text_fields.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

// Two items read around New Year 2016: 2015-12-31 (Thursday) and 2016-01-03 (Sunday) are both in
// 2015-W53, so that week holds both items although its days lie in two calendar years.
const char* const kAroundNewYear =
    "Item,Date,Value,N\n"
    "A,2015-12-24,40,100\n"
    "A,2015-12-31,50,100\n"
    "A,2016-01-13,60,100\n"
    "B,2015-12-24,30,100\n"
    "B,2016-01-03,35,100\n"
    "B,2016-01-04,45,100\n"
    "B,2016-01-13,50,100\n";

// The lines of a file with CR LF ends; a line without its CR fails the test.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines = Fields(text, '\n');
    EXPECT_TRUE(lines.back().empty()) << "the last line has no line end";
    lines.pop_back();
    for (std::string& l : lines) {
        EXPECT_TRUE(!l.empty() && l.back() == '\r') << l;
        if (!l.empty() && l.back() == '\r') l.pop_back();
    }
    return lines;
}

std::string LineStarting(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at, text.find('\r', at) - at);
}

TEST(WeeklyEndToEnd, SeriesFileReportAndLabelsUseIsoWeeks) {
    TempDir dir;
    const std::string input = dir.Write("weeks.txt", kAroundNewYear);
    const CommandResult r = RunBatchExe({"--aggregation", "weekly", "--csv", "--json", "--quiet", input});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // ISO year, week, estimate, items, pairs; the items show which readings each week holds.
    const std::vector<std::string> prn = CrLfLines(ReadFile(dir.File("weeks.Prn")));
    const std::vector<std::vector<std::string>> expected = {
        {"2015", "52", "2"}, {"2015", "53", "2"}, {"2016", "1", "1"}, {"2016", "2", "2"}};
    ASSERT_EQ(prn.size(), expected.size());
    for (std::size_t i = 0; i < prn.size(); ++i) {
        const std::vector<std::string> f = Fields(prn[i], '\t');
        ASSERT_EQ(f.size(), 5u) << prn[i];
        EXPECT_EQ(f[0], expected[i][0]) << prn[i];
        EXPECT_EQ(f[1], expected[i][1]) << prn[i];
        EXPECT_EQ(f[3], expected[i][2]) << prn[i];
    }

    EXPECT_EQ(LineStarting(ReadFile(dir.File("weeks.log")), "Period:"), "Period: 2015 . 52  to 2016 . 2  4  Time Points");

    // Labels in ISO form, each week from its Monday to its Sunday.
    const std::string csv = ReadFile(dir.File("weeks.series.csv"));
    for (const char* row : {"1,1,2015-W52,2015-12-21,2015-12-27,", "1,2,2015-W53,2015-12-28,2016-01-03,",
                            "1,3,2016-W01,2016-01-04,2016-01-10,", "1,4,2016-W02,2016-01-11,2016-01-17,"})
        EXPECT_NE(csv.find(std::string("\n") + row), std::string::npos) << row << "\n" << csv;

    const std::string json = ReadFile(dir.File("weeks.json"));
    EXPECT_NE(json.find("\"aggregation\": \"weekly\""), std::string::npos) << json.substr(0, 400);
    EXPECT_NE(json.find("\"period_code\": \"W\""), std::string::npos);
    EXPECT_NE(json.find("\"label\": \"2015-W53\""), std::string::npos);
}

TEST(WeeklyEndToEnd, EveryFormOfTheRangeNamesItsWeeks) {
    struct Case {
        const char *begin, *end;
        const char* period;  // the report's period line
    };
    const Case cases[] = {
        {"2016-W01", "2016-W02", "Period: 2016 . 1  to 2016 . 2  2  Time Points"},
        {"2016-1", "2016-2", "Period: 2016 . 1  to 2016 . 2  2  Time Points"},
        // A date is its week: 2015-12-31 is in 2015-W53, 2016-01-13 in 2016-W02.
        {"2015-12-31", "2016-01-13", "Period: 2015 . 53  to 2016 . 2  3  Time Points"},
        // A year alone is its whole ISO year: 2015 has 53 weeks, 2016 has 52.
        {"2016", "2016", "Period: 2016 . 1  to 2016 . 52  52  Time Points"},
        {"2015", "2015", "Period: 2015 . 1  to 2015 . 53  53  Time Points"},
    };
    TempDir dir;
    const std::string input = dir.Write("weeks.txt", kAroundNewYear);
    for (const Case& c : cases) {
        const CommandResult r =
            RunBatchExe({"--aggregation", "weekly", "--begin", c.begin, "--end", c.end, "--quiet", input});
        // A range that leaves an item with one week drops it; the run itself still finishes.
        ASSERT_EQ(r.exitCode, 0) << c.begin << " " << c.end << ": " << r.err;
        EXPECT_EQ(LineStarting(ReadFile(dir.File("weeks.log")), "Period:"), c.period) << c.begin << " " << c.end;
    }
}

// The band resamples items over the same weeks: the estimate lies inside it, week by week, and the
// series file keeps its bytes.
TEST(WeeklyEndToEnd, TheBandCoversTheWeeks) {
    TempDir dir;
    const std::string input = dir.Write("weeks.txt", kAroundNewYear);
    ASSERT_EQ(RunBatchExe({"--aggregation", "weekly", "--quiet", input}).exitCode, 0);
    const std::string prn = ReadFile(dir.File("weeks.Prn"));
    const CommandResult r = RunBatchExe({"--aggregation", "weekly", "--band", "20", "--csv", "--quiet", input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir.File("weeks.Prn")), prn);
    const std::vector<std::string> rows = TextLines(ReadFile(dir.File("weeks.series.csv")));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "dimension,period,label,start,end,value,items,pairs,lower,upper");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> f = Fields(rows[i], ',');
        ASSERT_EQ(f.size(), 10u) << rows[i];
        EXPECT_LE(std::stod(f[8]), std::stod(f[5])) << rows[i];
        EXPECT_GE(std::stod(f[9]), std::stod(f[5])) << rows[i];
    }
}

TEST(WeeklyEndToEnd, UsageErrorsExitWithTwo) {
    TempDir dir;
    const std::string input = dir.Write("weeks.txt", kAroundNewYear);
    const CommandResult eccentric = RunBatchExe({"--aggregation", "weekly", "--eccentric", input});
    EXPECT_EQ(eccentric.exitCode, 2);
    EXPECT_NE(eccentric.err.find("--eccentric does not apply to --aggregation weekly"), std::string::npos)
        << eccentric.err;
    const CommandResult notADate = RunBatchExe({"--aggregation", "weekly", "--begin", "2016-02-30", input});
    EXPECT_EQ(notADate.exitCode, 1);
    EXPECT_NE(notADate.err.find("\"2016-02-30\" is no date"), std::string::npos) << notADate.err;
}

}  // namespace
}  // namespace serix::testing
