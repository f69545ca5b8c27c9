// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/day_serial.h"
#include "report/report_lines.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Pins the exact text of the run report: the iteration line and status, the loadings table, the
// dimension and metric lines, and the tab-separated period lines. Each test fills a RunState by
// hand, with SetSeries or SetPeriods where arrays are needed, then compares a returned string or
// reads back the file a writer produced. A test that writes must call OpenLog first, because the
// writers send their lines to the state's log. Series and periods count from 1, and lines in the
// files end in CR LF.
struct SeriesRow {
    std::string name;
    int cases;
    float loading1, loading2, mean, sd;
};

// A state holding the given series (names, cases, loadings, mean and deviation).
void SetSeries(RunState& st, const std::vector<SeriesRow>& rows) {
    const int n = static_cast<int>(rows.size());
    st.Series.NumSeries = n;
    st.Obs.ObsName.Redim(n);
    st.Obs.ObsCases.Redim(n);
    st.Est.Loading.Redim(2, n);
    st.Series.SeriesMean.Redim(n);
    st.Series.SeriesSD.Redim(n);
    for (int j = 1; j <= n; ++j) {
        const SeriesRow& r = rows[static_cast<std::size_t>(j - 1)];
        st.Obs.ObsName.Set(j, r.name);
        st.Obs.ObsCases(j) = r.cases;
        st.Est.Loading(1, j) = r.loading1;
        st.Est.Loading(2, j) = r.loading2;
        st.Series.SeriesMean(j) = r.mean;
        st.Series.SeriesSD(j) = r.sd;
    }
}

// Opens the log but only names the Prn file. WritePrnLines opens that one itself, which the
// PrnLines tests check through PrnOpen and the file's contents.
void OpenLog(RunState& st, const TempDir& dir) {
    st.Report.LogPath = dir.File("run.log");
    st.Report.PrnPath = dir.File("run.Prn");
    st.Report.Log.Open(st.Report.LogPath);
}

// A ruler for the iteration line: the last letter of each word marks the column where a field must
// end.
const char kHeading[] = "Iter Convergence Criterion Items Reliability AlphaF AlphaB";

TEST(IterationLine, ExactBytesWithFieldsEndingUnderHeadingWords) {
    RunState st;
    st.Est.Iteration = 12;
    st.Est.Convergence = 0.01234f;
    st.Est.Criterion = 0.002f;
    st.Est.AlphaF = 1.0f;
    st.Est.AlphaB = 0.8734f;
    const std::string line = IterationLine(st, 37, 0.9512f);
    // Numbers are right-aligned and lose the zero before the point. The fields are 4, 12, 10, 6,
    // 12, 7 and 7 characters wide, 58 in all.
    EXPECT_EQ(line, "  12       .0123      .002    37        .951  1.000   .873");
    ASSERT_EQ(line.size(), 58u);

    // Every heading word ends where a field ends: the field's last character is a digit and the
    // character after it is a space (or the end of the line).
    const std::string heading = kHeading;
    ASSERT_EQ(heading.size(), 58u);
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < heading.size(); ++i) {
        // i + 1 is the word's last column counted from 1 and, as an index from 0, the character
        // after the word. Iter gives 4: its r is heading[3] and heading[4] is a space.
        if (heading[i] != ' ' && (i + 1 == heading.size() || heading[i + 1] == ' ')) ends.push_back(i + 1);
    }
    EXPECT_EQ(ends, (std::vector<std::size_t>{4, 16, 26, 32, 44, 51, 58}));
    for (std::size_t end : ends) {
        EXPECT_NE(line[end - 1], ' ') << "column " << end;
        if (end < line.size()) {
            EXPECT_EQ(line[end], ' ') << "column " << end + 1;
        }
    }
}

// The count has six columns. 999999 fills them and touches the criterion before it; 1000000 takes
// seven and pushes the rest of the line one column right. Convergence and both alphas keep the
// values of a new RunState, shown as .0000 and 1.000.
TEST(IterationLine, AnItemCountPastItsFieldWidensTheLine) {
    RunState st;
    st.Est.Iteration = 1;
    st.Est.Criterion = 0.001f;
    EXPECT_EQ(IterationLine(st, 999999, 1.0f), "   1       .0000      .001999999       1.000  1.000  1.000");
    EXPECT_EQ(IterationLine(st, 1000000, 1.0f), "   1       .0000      .0011000000       1.000  1.000  1.000");
}

TEST(IterationLine, StatusText) {
    RunState st;
    st.Est.Iteration = 3;
    st.Est.Convergence = 0.01234f;
    st.Est.Criterion = 0.001f;
    EXPECT_EQ(IterationStatus(st), "Iteration:   3     Converge:  .0123     Criterion: .001");
    st.Est.Criterion = 16.384f;  // too wide for its field of 5: cut
    st.Est.Convergence = 12.5f;
    // 12.5000 just fills its field of 7, while 16.384 has 6 characters for a field of 5 and loses
    // its last digit.
    EXPECT_EQ(IterationStatus(st), "Iteration:   3     Converge:12.5000     Criterion:16.38");
}

TEST(LoadingsTable, HeadingAndRowsWithLongNames) {
    TempDir dir;
    RunState st;
    SetSeries(st, {{"Approve", 12, 0.8734f, 0.0f, 100.0f, 10.0f},
                   {"Economy rating", 5, -0.41f, 0.0f, 54.3f, 8.16497f},
                   {"X", 1000, 0.0f, 0.25f, 1234.5678f, 0.0004f}});
    OpenLog(st, dir);
    // The width comes from the longest name, here the 14 characters of Economy rating. The heading
    // and the rows must be given the same width for their columns to line up.
    const int width = NameWidth(st);
    EXPECT_EQ(width, 14);

    WriteLoadingsHeading(st, width);
    for (int j = 1; j <= 3; ++j) st.Report.Log.WriteLine(LoadingsRow(st, j, width));

    const std::string expected =
        "   \r\n"
        "  \r\n"
        " \r\n"
        "\r\n"
        "Loadings and descriptive variable information\r\n"
        "\r\n"
        "                           Dim 1     Dim 2\r\n"
        "     Variable      Cases   Loading   Loading   Mean    Std Deviation\r\n"
        "--------------------------------------------------------------------\r\n"
        "  1  Approve          12     .873     .000   100.000    10.000\r\n"
        "  2  Economy rating    5    -.410     .000    54.300     8.165\r\n"
        "  3  X              1000     .000     .250  1234.568      .000\r\n";
    EXPECT_EQ(ReadFile(st.Report.LogPath), expected);

    // The cases field ends where "Cases" ends; names start at column 6 under "Variable".
    const std::string headingLine = "     Variable      Cases   Loading   Loading   Mean    Std Deviation";
    const std::string row = LoadingsRow(st, 2, width);
    // Five columns for the number and its gap, 14 for the name and five for the cases put the end
    // at column 24.
    EXPECT_EQ(headingLine.find("Cases") + 5, 5u + width + 5u);
    EXPECT_EQ(row.find("Economy"), headingLine.find("Variable"));
    // The 48 columns beside the name are 5 for the number, 5 for the cases, 9 for each loading and
    // 10 each for the mean and deviation.
    EXPECT_EQ(row.size(), static_cast<std::size_t>(width + 48));
}

// The heading pads Variable, 8 letters long, to the name width, so a width of 2 adds no spaces and
// Cases follows at once. The rows still use 2, so their cases end at column 12 while the heading's
// word ends at 18.
TEST(LoadingsTable, NamesShorterThanVariableLeaveNoGapBeforeCases) {
    TempDir dir;
    RunState st;
    SetSeries(st, {{"A", 12, 0.5f, 0.0f, 100.0f, 10.0f}, {"Bb", 3, -1.0f, 0.0f, 99.5f, 9.25f}});
    OpenLog(st, dir);
    const int width = NameWidth(st);
    EXPECT_EQ(width, 2);
    WriteLoadingsHeading(st, width);
    for (int j = 1; j <= 2; ++j) st.Report.Log.WriteLine(LoadingsRow(st, j, width));

    const std::string expected =
        "   \r\n"
        "  \r\n"
        " \r\n"
        "\r\n"
        "Loadings and descriptive variable information\r\n"
        "\r\n"
        "               Dim 1     Dim 2\r\n"
        "     VariableCases   Loading   Loading   Mean    Std Deviation\r\n"
        "--------------------------------------------------------\r\n"
        "  1  A    12     .500     .000   100.000    10.000\r\n"
        "  2  Bb    3   -1.000     .000    99.500     9.250\r\n";
    EXPECT_EQ(ReadFile(st.Report.LogPath), expected);
}

// The number is right-aligned in three columns with two spaces after it. Longer numbers use up
// those spaces: 1000 leaves one and 10000 none, so the name still starts at column 6.
TEST(LoadingsTable, SeriesNumbersFromThousandAreCutToTheirField) {
    RunState st;
    std::vector<SeriesRow> rows(10000, SeriesRow{"S", 2, 0.0f, 0.0f, 100.0f, 10.0f});
    SetSeries(st, rows);
    EXPECT_EQ(LoadingsRow(st, 999, 1).substr(0, 6), "999  S");
    EXPECT_EQ(LoadingsRow(st, 1000, 1).substr(0, 6), "1000 S");
    EXPECT_EQ(LoadingsRow(st, 10000, 1).substr(0, 6), "10000S");
}

// Past five digits (100000 series, 100000 periods with data) the number widens its field; the
// rest of the row keeps its layout after it.
TEST(LoadingsTable, CountsPastTheirFieldWidenIt) {
    RunState st;
    SetSeries(st, std::vector<SeriesRow>(100000, SeriesRow{"S", 2, 0.5f, 0.0f, 100.0f, 10.0f}));
    // Only the last series gets a six-digit count. Row 99999 keeps 2 cases and shows the normal
    // layout, one column shorter in the number and one in the cases.
    st.Obs.ObsCases(100000) = 123456;
    const std::string row = LoadingsRow(st, 100000, 1);
    EXPECT_EQ(row, "100000S123456     .500     .000   100.000    10.000");
    EXPECT_EQ(LoadingsRow(st, 99999, 1), "99999S    2     .500     .000   100.000    10.000");
}

TEST(DimensionInformation, FourLinesWithPatternsAndFloatPercent) {
    TempDir dir;
    RunState st;
    OpenLog(st, dir);
    st.Settings.CurrentDimension = 1;
    st.Est.EigenEstimate = 8.0f;  // a whole number keeps its point
    st.Est.EigenPossible = 12.5f;
    // 100 x 0.40105 as a float product is 40.104999..., which rounds to 40.10 (a double product
    // would round to 40.11); "#" drops the trailing zero.
    st.Est.PctVariance = 0.40105f;
    WriteDimensionInformation(st);

    st.Settings.CurrentDimension = 2;
    // Two decimals at most: 3.456 becomes 3.46, and 37 keeps only its point.
    st.Est.EigenEstimate = 3.456f;
    st.Est.EigenPossible = 37.0f;
    st.Est.PctVariance = 0.40875f;  // float product exactly 40.875: the tie goes up
    WriteDimensionInformation(st);

    EXPECT_EQ(ReadFile(st.Report.LogPath),
              "\r\n"
              "Dimension 1 Information\r\n"
              "Eigen Estimate 8. of possible 12.5\r\n"
              "  Pct Variance Explained: 40.1\r\n"
              "\r\n"
              "Dimension 2 Information\r\n"
              "Eigen Estimate 3.46 of possible 37.\r\n"
              "  Pct Variance Explained: 40.88\r\n");
}

TEST(MetricLines, PaddedToSixOrWrittenWhole) {
    struct Case {
        float mean, sd;
        const char* line;
    };
    // Each number is padded on the left to 6 characters, so .50 gets three spaces. 1234.50 has 7
    // and is written in full, which makes its line one character longer.
    const Case cases[] = {
        {0.5f, 1234.5f, "Weighted Average Metric: Mean:    .50 St. Dev: 1234.50"},
        {54.3f, 9.87f, "Weighted Average Metric: Mean:  54.30 St. Dev:   9.87"},
        {-5.0f, 0.0f, "Weighted Average Metric: Mean:  -5.00 St. Dev:    .00"},
        {100.0f, 10.0f, "Weighted Average Metric: Mean: 100.00 St. Dev:  10.00"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        RunState st;
        OpenLog(st, dir);
        st.Est.MetricMean = c.mean;
        st.Est.MetricSD = c.sd;
        WriteMetricLines(st);
        // A line holding one space comes before the text, and four empty lines follow it.
        EXPECT_EQ(ReadFile(st.Report.LogPath), std::string(" \r\n") + c.line + "\r\n\r\n\r\n\r\n\r\n") << c.line;
    }
}

// Periods of one dimension: latent values and counts (three values, repeated) shared by all
// period codes.
void SetPeriods(RunState& st, const char* code, std::vector<float> labels, float divisor) {
    RunSettings& s = st.Settings;
    s.Scheme = SchemeOf(*AggregationCoded(code));
    s.NumPeriods = static_cast<int>(labels.size());
    s.LabelDivisor = divisor;
    s.PeriodLabel.Redim(s.NumPeriods);
    for (int p = 1; p <= s.NumPeriods; ++p) s.PeriodLabel(p) = labels[static_cast<std::size_t>(p - 1)];
    EstimationState& e = st.Est;
    e.Latent.Redim(3, s.NumPeriods);
    e.PeriodSeriesCount.Redim(s.NumPeriods);
    e.PeriodDyadCount.Redim(s.NumPeriods);
    const float latent[] = {104.5321f, 0.25f, -3.0f};
    const int series[] = {3, 0, 12};
    const int dyads[] = {4, 0, 100};
    for (int p = 1; p <= s.NumPeriods; ++p) {
        // Period 4 repeats the values of period 1, so three entries also serve a year of twelve
        // months. Row 3 of Latent is the one the lines print.
        e.Latent(3, p) = latent[(p - 1) % 3];
        e.Latent(1, p) = 1.0f;  // the forward and backward columns are not written
        e.PeriodSeriesCount(p) = series[(p - 1) % 3];
        e.PeriodDyadCount(p) = dyads[(p - 1) % 3];
    }
}

// Labels as run setup stores them: year + sub-period / divisor, in float.
float Label(int year, int sub, float divisor) { return static_cast<float>(year) + static_cast<float>(sub) / divisor; }

TEST(PrnLines, OneTabSeparatedLinePerPeriodForEveryCode) {
    const std::int32_t jan30 = SerialFromDate(1990, 1, 30);
    ASSERT_EQ(jan30, 32903);
    struct Case {
        const char* code;
        std::vector<float> labels;
        float divisor;
        int numYears;
        std::int32_t beginDate;
        const char* expected;
    };
    // The label's fraction holds the month or quarter: 1990.11 with divisor 100 is month 11,
    // 1990.3 with 10 is quarter 3. With four years to a period, 1990 is printed with its last
    // year, 1993. Daily lines follow BeginDate and not the labels, so period 3 is 32903 + 2 =
    // 32905, 1 February.
    const Case cases[] = {
        {"M", {Label(1990, 11, 100), Label(1990, 12, 100), Label(1991, 1, 100)}, 100, 0, 0,
         "1990\t11\t104.532\t3\t4\r\n"
         "1990\t12\t0.250\t0\t0\r\n"
         "1991\t1\t-3.000\t12\t100\r\n"},
        {"Q", {Label(1990, 3, 10), Label(1990, 4, 10), Label(1991, 1, 10)}, 10, 0, 0,
         "1990\t3\t104.532\t3\t4\r\n"
         "1990\t4\t0.250\t0\t0\r\n"
         "1991\t1\t-3.000\t12\t100\r\n"},
        {"A", {1990, 1991, 1992}, 1, 0, 0,
         "1990\t104.532\t3\t4\r\n"
         "1991\t0.250\t0\t0\r\n"
         "1992\t-3.000\t12\t100\r\n"},
        {"O", {1990, 1994, 1998}, 1, 4, 0,
         "1990\t1993\t104.532\t3\t4\r\n"
         "1994\t1997\t0.250\t0\t0\r\n"
         "1998\t2001\t-3.000\t12\t100\r\n"},
        {"D", {1990, 1991, 1992}, 1, 0, jan30,
         "32903\t1990-01-30\t104.532\t3\t4\r\n"
         "32904\t1990-01-31\t0.250\t0\t0\r\n"
         "32905\t1990-02-01\t-3.000\t12\t100\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        RunState st;
        OpenLog(st, dir);
        SetPeriods(st, c.code, c.labels, c.divisor);
        st.Settings.NumYears = c.numYears;
        st.Settings.BeginDate = c.beginDate;
        WritePrnLines(st);
        EXPECT_TRUE(st.Report.PrnOpen);
        EXPECT_EQ(ReadFile(st.Report.PrnPath), c.expected) << c.code;
        EXPECT_EQ(ReadFile(st.Report.LogPath), "\r\n") << c.code;
    }
}

// Floats between 1024 and 2048 lie 1/8192 apart, so a label such as 1990.07 is held only
// approximately. Cutting its fraction instead of rounding could give the month before, so each
// month and quarter is tried in three years.
TEST(PrnLines, EveryMonthAndQuarterComesBackFromItsFloatLabel) {
    struct Case {
        const char* code;
        int perYear;
        float divisor;
    };
    for (const Case& c : {Case{"M", 12, 100}, Case{"Q", 4, 10}}) {
        for (int year : {1900, 1990, 2031}) {
            RunState st;
            std::vector<float> labels;
            for (int sub = 1; sub <= c.perYear; ++sub) labels.push_back(Label(year, sub, c.divisor));
            SetPeriods(st, c.code, labels, c.divisor);
            for (int sub = 1; sub <= c.perYear; ++sub) {
                const std::string line = PrnLine(st, sub);
                // The closing tab keeps month 1 from matching a line for month 10, 11 or 12.
                const std::string head = std::to_string(year) + "\t" + std::to_string(sub) + "\t";
                EXPECT_EQ(line.substr(0, head.size()), head) << c.code << " " << year << " " << sub;
            }
        }
    }
}

TEST(PrnLines, SecondDimensionAppendsToTheFileOpenedByTheFirst) {
    TempDir dir;
    RunState st;
    OpenLog(st, dir);
    // The first call opens the file and must drop this text; the second finds it already open and
    // must append.
    dir.Write("run.Prn", "old contents of an earlier run\r\n");
    SetPeriods(st, "A", {1990, 1991, 1992}, 1);
    WritePrnLines(st);
    st.Est.Latent(3, 1) = 99.5f;
    st.Est.Latent(3, 2) = 100.5f;
    st.Est.Latent(3, 3) = 101.0f;
    WritePrnLines(st);
    EXPECT_EQ(ReadFile(st.Report.PrnPath),
              "1990\t104.532\t3\t4\r\n"
              "1991\t0.250\t0\t0\r\n"
              "1992\t-3.000\t12\t100\r\n"
              "1990\t99.500\t3\t4\r\n"
              "1991\t100.500\t0\t0\r\n"
              "1992\t101.000\t12\t100\r\n");
    EXPECT_EQ(ReadFile(st.Report.LogPath), "\r\n\r\n");
}

}  // namespace
}  // namespace serix
