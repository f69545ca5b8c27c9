/*
 * Checks the header that opens a run's log, comparing the file's text with what the run state
 * should produce. SetAnnualExample fills a RunState, a test changes the one thing it is about, and
 * WriteLogHeader then sets the report paths, opens the log and writes to it. The log is read back
 * while the state still holds it, so the header must have reached the disk by the time the call
 * returns. PeriodLine is also tested alone, as it needs only the settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "report/log_header.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::ReadFile;
using testing::TempDir;

// The annual run of the worked example: 1990 to 2000, 1234 records, 37 series, smoothing on.
void SetAnnualExample(RunState& st, const TempDir& dir) {
    RunSettings& s = st.Settings;
    // Output paths are the directory, root and extension simply joined, so the directory has to
    // end with its separator.
    s.InputDir = dir.Dir();
    s.InputPath = dir.Dir() + "polls.txt";
    s.OutputRoot = "polls";
    s.PeriodCode = "A";
    s.MonthsPerPeriod = 12;
    s.BeginYear = 1990;
    s.EndYear = 2000;
    s.BeginPeriod = 3;  // the data's first month, not shown for whole years
    s.EndPeriod = 11;
    // Counted with both end years: 1990 to 2000 is 11. The count is set by hand here, so a change
    // to the years must change it too.
    s.NumPeriods = 11;
    s.SmoothingFlag = "Y";
    s.CurrentDimension = 1;
    st.Series.RecordsInRange = 1234;
    st.Series.NumSeries = 37;
}

// The closing lines of the expected header. The dimension number is written out, so this fits only
// a state whose CurrentDimension is 1, as SetAnnualExample sets it.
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
    EXPECT_TRUE(st.Report.Log.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(st.Report.PrnPath));  // created only when a dimension ends

    // Line ends are spelled out as CR LF and the spaces around numbers count, since the whole file
    // is compared.
    const std::string expected = "Estimation Report for File: " + dir.Dir() + "polls.txt\r\n" +
                                 " 1234  records after date scan\r\n"
                                 "\r\n"
                                 "Period: 1990  to 2000  11  Time Points\r\n"
                                 "Number of Series:  37 \r\n"
                                 "Exponential Smoothing: On\r\n" +
                                 Tail();
    EXPECT_EQ(ReadFile(st.Report.LogPath), expected);
}

TEST(LogHeader, QueryReportAfterFirstLineAndSmoothingOff) {
    TempDir dir;
    RunState st;
    SetAnnualExample(st, dir);
    // The flag and the text are set together; the report then takes a line of its own between the
    // file name and the record count.
    st.Query.QueryDone = true;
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
    // Only the text is set and QueryDone is left as a new RunState has it, so text alone must not
    // bring the line into the log.
    st.Query.QueryReport = "left over text";
    WriteLogHeader(st);
    EXPECT_EQ(ReadFile(st.Report.LogPath).find("left over text"), std::string::npos);
}

TEST(LogHeader, PeriodLineForEachAggregation) {
    struct Case {
        const char* code;
        int monthsPerPeriod, beginYear, beginPeriod, endYear, endPeriod, numPeriods;
        const char* expected;
    };
    // Codes A and O show years only, while the others add the period after a dot. The count is
    // printed as given: 90 for code D is the days of January to March 1990 (31 + 28 + 31), though
    // its months per period are 1. For Q, the third quarter of 1990 to the second of 1992 gives 2
    // + 4 + 2 = 8.
    const Case cases[] = {
        {"A", 12, 1990, 1, 2000, 12, 11, "Period: 1990  to 2000  11  Time Points"},
        {"O", 48, 1990, 1, 2000, 12, 3, "Period: 1990  to 2000  3  Time Points"},
        {"M", 1, 1990, 1, 1991, 12, 24, "Period: 1990 . 1  to 1991 . 12  24  Time Points"},
        {"Q", 3, 1990, 3, 1992, 2, 8, "Period: 1990 . 3  to 1992 . 2  8  Time Points"},
        {"D", 1, 1990, 1, 1990, 3, 90, "Period: 1990 . 1  to 1990 . 3  90  Time Points"},
    };
    for (const Case& c : cases) {
        RunSettings s;
        s.PeriodCode = c.code;
        s.MonthsPerPeriod = c.monthsPerPeriod;
        s.BeginYear = c.beginYear;
        s.BeginPeriod = c.beginPeriod;
        s.EndYear = c.endYear;
        s.EndPeriod = c.endPeriod;
        s.NumPeriods = c.numPeriods;
        EXPECT_EQ(PeriodLine(s), c.expected) << c.code;
    }
}

TEST(LogHeader, EmptyRootNamesDotFilesInInputDirectory) {
    TempDir dir;
    RunState st;
    SetAnnualExample(st, dir);
    // Only the root is emptied, so the file names shrink to their extensions but stay in the input
    // directory.
    st.Settings.OutputRoot = "";
    WriteLogHeader(st);
    EXPECT_EQ(st.Report.LogPath, dir.Dir() + ".log");
    EXPECT_EQ(st.Report.PrnPath, dir.Dir() + ".Prn");
    EXPECT_TRUE(std::filesystem::exists(dir.File(".log")));
}

TEST(LogHeader, ReplacesExistingLog) {
    TempDir dir;
    // The old file is made much longer than the header, so writing over its start without
    // truncating it would leave a run of x behind and fail the checks below.
    const std::string old = dir.Write("polls.log", std::string(5000, 'x'));
    RunState st;
    SetAnnualExample(st, dir);
    WriteLogHeader(st);
    const std::string text = ReadFile(old);
    EXPECT_EQ(text.find("xxx"), std::string::npos);
    EXPECT_LT(text.size(), 5000u);
    // A reverse search limited to position 0 can match only at the very start, so this tests that
    // the text begins with the title line.
    EXPECT_EQ(text.rfind("Estimation Report for File: ", 0), 0u);
}

TEST(LogHeader, UncreatableLogRaisesFileFailureNamingPath) {
    TempDir dir;
    RunState st;
    SetAnnualExample(st, dir);
    // This directory is never created, so the log cannot be opened there.
    st.Settings.InputDir = dir.Dir() + "missing/";
    try {
        WriteLogHeader(st);
        // FAIL returns from the test, so the check after the try block runs only when a Failure
        // was caught.
        FAIL() << "no failure raised";
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("File error"), std::string::npos) << f.Text();
        EXPECT_NE(f.Text().find(dir.Dir() + "missing/polls.log"), std::string::npos) << f.Text();
    }
    // After the failure the state must not be left holding an open log.
    EXPECT_FALSE(st.Report.Log.IsOpen());
}

}  // namespace
}  // namespace serix
