// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "report/log_header.h"
#include "support/failure_of.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::FailureOf;
using testing::ReadFile;
using testing::TempDir;

// The annual run of the worked example: 1990 to 2000, 1234 records, 37 series, smoothing on.
void SetAnnualExample(RunState& st, const TempDir& dir) {
    RunSettings& s = st.Settings;
    // Ends with a separator, because the output paths are formed by putting the root name directly
    // behind it.
    s.InputDir = dir.Dir();
    s.InputPath = dir.Dir() + "polls.txt";
    s.OutputRoot = "polls";
    s.Scheme = SchemeOf(Aggregation::Annual);
    s.MonthsPerPeriod = 12;
    s.BeginYear = 1990;
    s.EndYear = 2000;
    s.BeginPeriod = 3;  // the data's first month, not shown for whole years
    s.EndPeriod = 11;
    // Both end years count: 1990 to 2000 is 11 periods.
    s.NumPeriods = 11;
    s.SmoothingFlag = "Y";
    s.CurrentDimension = 1;
    st.Series.RecordsInRange = 1234;
    st.Series.NumSeries = 37;
}

// The closing lines shared by the expected headers. The dimension number comes from
// CurrentDimension, which the example sets to 1.
std::string Tail() {
    return "  \r\n"
           " \r\n"
           "Iteration History: Dimension  1 \r\n"
           "Iter Convergence Criterion Items Reliability AlphaF AlphaB\r\n";
}

TEST(LogHeader, AnnualExampleByteForByte) {
    TempDir dir;
    RunState st;
    SetAnnualExample(st, dir);
    WriteLogHeader(st);

    EXPECT_EQ(st.Report.LogPath, dir.Dir() + "polls.log");
    EXPECT_EQ(st.Report.PrnPath, dir.Dir() + "polls.Prn");
    // The log stays open after the header, ready for the lines that follow the iteration heading.
    EXPECT_TRUE(st.Report.Log.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(st.Report.PrnPath));  // created only when a dimension ends

    const std::string expected = "Estimation Report for File: " + dir.Dir() + "polls.txt\r\n" +
                                 " 1234  records after date scan\r\n"
                                 "\r\n"
                                 "Period: 1990  to 2000  11  Time Points\r\n"
                                 "Number of Series:  37 \r\n"
                                 "Exponential Smoothing: On\r\n" +
                                 Tail();
    // Read while the log is still open, so the header must already have been written through to
    // disk.
    EXPECT_EQ(ReadFile(st.Report.LogPath), expected);
}

TEST(LogHeader, QueryReportAfterFirstLineAndSmoothingOff) {
    TempDir dir;
    RunState st;
    SetAnnualExample(st, dir);
    st.Query.QueryDone = true;
    // Has no line end of its own; the header adds one, as the expected text shows.
    st.Query.QueryReport = "Selection: topic = 3";
    st.Settings.SmoothingFlag = "N";
    WriteLogHeader(st);

    const std::string expected = "Estimation Report for File: " + dir.Dir() + "polls.txt\r\n" +
                                 "Selection: topic = 3\r\n"
                                 " 1234  records after date scan\r\n"
                                 "\r\n"
                                 "Period: 1990  to 2000  11  Time Points\r\n"
                                 "Number of Series:  37 \r\n"
                                 "Exponential Smoothing: Off\r\n" +
                                 Tail();
    EXPECT_EQ(ReadFile(st.Report.LogPath), expected);
}

TEST(LogHeader, QueryReportOnlyWhenSelectionWasRun) {
    TempDir dir;
    RunState st;
    SetAnnualExample(st, dir);
    // QueryDone is left unset, so the text must be ignored even though it is not empty.
    st.Query.QueryReport = "left over text";
    WriteLogHeader(st);
    EXPECT_EQ(ReadFile(st.Report.LogPath).find("left over text"), std::string::npos);
}

// Whole-year schemes print just the years, the others print year and period. The number of time
// points is taken from the settings as given.
TEST(LogHeader, PeriodLineForEachAggregation) {
    struct Case {
        const char* code;
        int monthsPerPeriod, beginYear, beginPeriod, endYear, endPeriod, numPeriods;
        const char* expected;
    };
    // The counts fit their ranges: eleven years in steps of 48 months make 3 periods once the last
    // is rounded up, the third quarter of 1990 to the second of 1992 is 2 + 4 + 2 = 8, and January
    // to March 1990 is 31 + 28 + 31 = 90 days.
    const Case cases[] = {
        {"A", 12, 1990, 1, 2000, 12, 11, "Period: 1990  to 2000  11  Time Points"},
        {"O", 48, 1990, 1, 2000, 12, 3, "Period: 1990  to 2000  3  Time Points"},
        {"M", 1, 1990, 1, 1991, 12, 24, "Period: 1990 . 1  to 1991 . 12  24  Time Points"},
        {"Q", 3, 1990, 3, 1992, 2, 8, "Period: 1990 . 3  to 1992 . 2  8  Time Points"},
        {"D", 1, 1990, 1, 1990, 3, 90, "Period: 1990 . 1  to 1990 . 3  90  Time Points"},
    };
    for (const Case& c : cases) {
        RunSettings s;
        // The lookup result is dereferenced unchecked, so each code in the table must be a known
        // one.
        s.Scheme = SchemeOf(*AggregationCoded(c.code));
        s.MonthsPerPeriod = c.monthsPerPeriod;
        s.BeginYear = c.beginYear;
        s.BeginPeriod = c.beginPeriod;
        s.EndYear = c.endYear;
        s.EndPeriod = c.endPeriod;
        s.NumPeriods = c.numPeriods;
        EXPECT_EQ(PeriodLine(s), c.expected) << c.code;
    }
}

// With no root name, the files are called by their extensions alone, still inside the input
// directory.
TEST(LogHeader, EmptyRootNamesDotFilesInInputDirectory) {
    TempDir dir;
    RunState st;
    SetAnnualExample(st, dir);
    st.Settings.OutputRoot = "";
    WriteLogHeader(st);
    EXPECT_EQ(st.Report.LogPath, dir.Dir() + ".log");
    EXPECT_EQ(st.Report.PrnPath, dir.Dir() + ".Prn");
    EXPECT_TRUE(std::filesystem::exists(dir.File(".log")));
}

TEST(LogHeader, ReplacesExistingLog) {
    TempDir dir;
    // Longer than the header, so any old bytes left behind the new text would show.
    const std::string old = dir.Write("polls.log", std::string(5000, 'x'));
    RunState st;
    SetAnnualExample(st, dir);
    WriteLogHeader(st);
    const std::string text = ReadFile(old);
    EXPECT_EQ(text.find("xxx"), std::string::npos);
    EXPECT_LT(text.size(), 5000u);
    EXPECT_EQ(text.rfind("Estimation Report for File: ", 0), 0u);
}

// An input named like one of the outputs (polls.log, polls.Prn) is refused before any file is
// touched; the other file of the root is left as it was.
TEST(LogHeader, AnInputThatAnOutputWouldReplaceIsLeftIntact) {
    // Both output names are tried, because the check has to cover the .Prn file too, although the
    // header does not create it.
    for (const char* name : {"polls.log", "polls.Prn"}) {
        TempDir dir;
        RunState st;
        SetAnnualExample(st, dir);
        const std::string contents = "A,1/1/1990,50,100\nA,1/1/1991,60,100\n";
        st.Settings.InputPath = dir.Write(name, contents);
        const std::string other = std::string(name) == "polls.log" ? "polls.Prn" : "polls.log";
        dir.Write(other, "an earlier run\r\n");
        const Failure f = FailureOf([&] { WriteLogHeader(st); }, name);
        EXPECT_NE(f.Text().find("is the input file " + st.Settings.InputPath), std::string::npos) << f.Text();
        EXPECT_EQ(ReadFile(st.Settings.InputPath), contents) << name;
        EXPECT_EQ(ReadFile(dir.File(other)), "an earlier run\r\n") << name;
        // The refusal comes before the log is opened, which would have emptied the input.
        EXPECT_FALSE(st.Report.Log.IsOpen());
    }
}

// The new log and a series file of an earlier run would look like one run's pair.
TEST(LogHeader, CreatingTheLogRemovesTheSeriesFileOfAnEarlierRun) {
    TempDir dir;
    // Stands for the series file of an earlier run with the same root.
    dir.Write("polls.Prn", "1990\t100.000\t2\t2\r\n");
    RunState st;
    SetAnnualExample(st, dir);
    WriteLogHeader(st);
    EXPECT_TRUE(std::filesystem::exists(st.Report.LogPath));
    EXPECT_FALSE(std::filesystem::exists(st.Report.PrnPath));

    // A report formed in memory touches no file.
    dir.Write("polls.Prn", "kept\r\n");
    RunState memory;
    SetAnnualExample(memory, dir);
    // With file writing off, the same call must neither create the log nor remove the series file.
    memory.Report.WriteFiles = false;
    WriteLogHeader(memory);
    EXPECT_EQ(ReadFile(dir.File("polls.Prn")), "kept\r\n");
}

TEST(LogHeader, UncreatableLogRaisesFileFailureNamingPath) {
    TempDir dir;
    RunState st;
    SetAnnualExample(st, dir);
    // A directory that does not exist, so creating the log fails while the input path stays as it
    // was.
    st.Settings.InputDir = dir.Dir() + "missing/";
    try {
        WriteLogHeader(st);
        // Reached when nothing is thrown; it ends the test without raising an exception, so the
        // handler below does not catch it.
        FAIL() << "no failure raised";
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("File error"), std::string::npos) << f.Text();
        EXPECT_NE(f.Text().find(dir.Dir() + "missing/polls.log"), std::string::npos) << f.Text();
    }
    EXPECT_FALSE(st.Report.Log.IsOpen());
}

}  // namespace
}  // namespace serix
