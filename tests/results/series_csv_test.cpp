// SPDX-License-Identifier: GPL-3.0-or-later
// The tidy series file: serix-batch --csv read back against the .Prn of the same run, for every
// aggregation; the band's columns; text that reads back to the very floats.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

#include "platform/number_format.h"
#include "results/series_csv.h"
#include "platform/number_text.h"
#include "support/regular_survey.h"
#include "support/run_command.h"
#include "support/text_fields.h"

namespace serix::testing {
namespace {

// Two tests run serix-batch on a generated survey and read its comma-separated series back; the
// third calls SeriesCsvText on a result built by hand, where the exact text can be fixed. The
// first pairs CSV row i + 1 with .Prn line i, so both files must list dimensions and periods in
// the same order. Floats go through ParseFloatField, which fails the test unless the whole field
// is one number. An empty field therefore fails as well and yields NaN.
float ParseFloatField(const std::string& text) {
    float v = NAN;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(res.ec, std::errc()) << text;
    EXPECT_EQ(res.ptr, text.data() + text.size()) << text;
    return v;
}

// Checks the shape only: length, both dashes and the outer digits. The size test comes first and
// protects the indexing. Dates of this fixed width sort as text in calendar order, which the start
// and end comparison below relies on.
bool IsIsoDate(const std::string& s) {
    return s.size() == 10 && s[4] == '-' && s[7] == '-' && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[9]));
}

struct CsvCase {
    // Serves as the trace text and also picks the label rules in the loop, so a renamed case would
    // fall into the branch for whole years.
    const char* name;
    std::vector<std::string> flags;
};

TEST(SeriesCsv, AgreesWithTheSeriesFileForEveryAggregation) {
    TempDir dir;
    const std::string input = dir.Write("polls.csv", RegularSurvey({1990, 2, 10}, {1997, 11, 20}, 9));
    const CsvCase cases[] = {
        {"annual", {"--aggregation", "annual"}},
        {"three-year blocks", {"--aggregation", "years", "--years", "3"}},
        {"quarterly", {"--aggregation", "quarterly"}},
        {"monthly", {"--aggregation", "monthly"}},
        {"daily", {"--aggregation", "daily", "--begin", "1991-3-1", "--end", "1991-8-31"}},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.flags;
        // The cases share one input and thus the same output names, so each case reads its files
        // before the next run.
        args.insert(args.end(), {"--dimensions", "2", "--csv", "--quiet", input});
        const CommandResult run = RunBatchExe(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(dir.File("polls.series.csv")), std::string::npos) << run.out;

        const std::string csvText = ReadFile(dir.File("polls.series.csv"));
        EXPECT_EQ(csvText.find('\r'), std::string::npos);
        EXPECT_EQ(csvText.back(), '\n');
        const std::vector<std::string> csv = TextLines(csvText);
        const std::vector<std::string> prn = TextLines(ReadFile(dir.File("polls.Prn")));
        ASSERT_EQ(csv.size(), prn.size() + 1);
        EXPECT_EQ(csv[0], "dimension,period,label,start,end,value,items,pairs");
        // Two dimensions share the lines equally. With np = 8, row i = 7 is dimension 1, period 8,
        // and i = 8 is dimension 2, period 1.
        const int np = static_cast<int>(prn.size()) / 2;
        for (std::size_t i = 0; i < prn.size(); ++i) {
            const std::vector<std::string> row = Fields(csv[i + 1], ',');
            const std::vector<std::string> line = Fields(prn[i], '\t');
            ASSERT_EQ(row.size(), 8u) << csv[i + 1];
            EXPECT_EQ(row[0], i < static_cast<std::size_t>(np) ? "1" : "2");
            EXPECT_EQ(std::stoi(row[1]), static_cast<int>(i) % np + 1);
            EXPECT_TRUE(IsIsoDate(row[3]) && IsIsoDate(row[4]) && row[3] <= row[4]) << csv[i + 1];
            // Value, items and pairs: the .Prn's last three fields, to its printed precision.
            const float value = ParseFloatField(row[5]);
            EXPECT_EQ(ShortestFloatText(value), row[5]);
            // Counted from the end of the line, so the number of period fields in front does not
            // matter.
            EXPECT_EQ(FormatNumber(value, "###0.000"), line[line.size() - 3]);
            EXPECT_EQ(row[6], line[line.size() - 2]);
            EXPECT_EQ(row[7], line[line.size() - 1]);
            // The label: year and month or quarter as the .Prn has them, or the day's date.
            const std::string code = c.name;
            if (code == "monthly") {
                EXPECT_EQ(row[2], line[0] + "." + (line[1].size() == 1 ? "0" : "") + line[1]);
                // Rebuilds the month from the label: "1990.02" becomes "1990-02", the first seven
                // characters of the start date.
                EXPECT_EQ(row[3].substr(0, 7), row[2].substr(0, 4) + "-" + row[2].substr(5, 2));
            } else if (code == "quarterly") {
                EXPECT_EQ(row[2], line[0] + "." + line[1]);
            } else if (code == "daily") {
                // A daily period starts and ends on the same day, so label, start and end are one
                // date.
                EXPECT_EQ(row[2], line[1]);
                EXPECT_EQ(row[3], line[1]);
                EXPECT_EQ(row[4], line[1]);
            } else {
                EXPECT_EQ(row[2], line[0]);
                EXPECT_EQ(row[3].substr(0, 4), line[0]);
                if (code == "three-year blocks") {
                    // A block is named by its first year and includes its last: 1990 goes with
                    // 1992, two years on.
                    EXPECT_EQ(std::stoi(line[1]), std::stoi(line[0]) + 2);
                }
            }
        }
    }
}

// serix-batch --band with --csv: the band's bounds in the last two columns, lower below upper.
TEST(SeriesCsv, BandOfTheBatchRun) {
    TempDir dir;
    const std::string input = dir.Write("polls.txt", RegularSurvey({1990, 2, 10}, {1997, 11, 20}, 9));
    const CommandResult run = RunBatchExe({"--band", "20", "--csv", "--quiet", input});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> csv = TextLines(ReadFile(dir.File("polls.series.csv")));
    ASSERT_GT(csv.size(), 2u);
    EXPECT_EQ(csv[0], "dimension,period,label,start,end,value,items,pairs,lower,upper");
    for (std::size_t i = 1; i < csv.size(); ++i) {
        const std::vector<std::string> row = Fields(csv[i], ',');
        ASSERT_EQ(row.size(), 10u);
        // ParseFloatField also rejects an empty field, so both bounds must be present in each row.
        EXPECT_LE(ParseFloatField(row[8]), ParseFloatField(row[9])) << csv[i];
    }
}

// With a band, two more columns; a bound that is not a number is an empty field.
TEST(SeriesCsv, BandColumnsWhenABandWasComputed) {
    AnalysisResult r;
    // The last two numbers are day serials; 32874 and 33238 must come out as 1 January and 31
    // December 1990.
    r.Periods = {{1, 1990.0f, "1990", 32874, 33238}, {2, 1991.0f, "1991", 33239, 33603}};
    DimensionSeriesResult s;
    s.Dimension = 1;
    s.Value = {101.25f, 0.1f};
    s.Items = {3, 0};
    s.Pairs = {4, 0};
    // Tested on a copy before any series is added: without bounds the header has no band columns.
    EXPECT_EQ(SeriesCsvText(AnalysisResult(r)).find("lower"), std::string::npos);
    r.Series.push_back(s);
    // The NaN leaves the lower field of the second row empty, while its upper bound is still
    // written.
    r.Series[0].Lower = {99.5f, NAN};
    r.Series[0].Upper = {103.0f, 1e-7f};
    EXPECT_EQ(SeriesCsvText(r),
              "dimension,period,label,start,end,value,items,pairs,lower,upper\n"
              "1,1,1990,1990-01-01,1990-12-31,101.25,3,4,99.5,103\n"
              "1,2,1991,1991-01-01,1991-12-31,0.1,0,0,,1e-07\n");
}

}  // namespace
}  // namespace serix::testing
