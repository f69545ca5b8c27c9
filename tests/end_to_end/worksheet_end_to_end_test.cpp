// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch on a worksheet: the same records as an ASCII file give the same report.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/day_serial.h"
#include "platform/number_text.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/worksheet_writer.h"

namespace serix::testing {
namespace {

// The example data set (name, ISO date, value, cases) as a worksheet with the given headers.
std::string ExampleAsWorksheet(const std::string& ascii, const std::vector<std::string>& headers) {
    // Splits the text into records without their CR and without empty lines, so that a line's
    // index can serve directly as its worksheet row.
    std::vector<std::string> lines;
    std::istringstream in(ascii);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    WorksheetWriter w;
    // The range takes the last column and last row, counted from 0: four columns end at 3, and a
    // header with two records, three lines in all, ends at row 2.
    w.Begin().Range(3, static_cast<int>(lines.size()) - 1);
    for (int c = 0; c < 4; ++c) w.Label(c, 0, headers[static_cast<std::size_t>(c)]);
    // Starts at 1 because row 0 already holds the given headers, which replace those of the text
    // file.
    for (int row = 1; row < static_cast<int>(lines.size()); ++row) {
        std::vector<std::string> f;
        std::istringstream fields(lines[static_cast<std::size_t>(row)]);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        // The date is taken apart and stored as a day serial number, not as text. A date that does
        // not parse fails the test but the loop goes on, with zeros for the parts not read.
        int y = 0, m = 0, d = 0;
        EXPECT_EQ(std::sscanf(f.at(1).c_str(), "%d-%d-%d", &y, &m, &d), 3) << f[1];
        w.Label(0, row, f[0]);
        w.Number(1, row, SerialFromDate(y, m, d));
        // The value as the ASCII reader converts it, so that both hold the same float.
        w.Number(2, row, static_cast<double>(ParseFloat(f.at(2)).value()));
        // The cell holds a 16-bit integer, so a count in the example data must not exceed 32767;
        // the cast would change a larger one without notice.
        w.Integer(3, row, static_cast<std::int16_t>(ParseWholeNumber(f.at(3)).value()));
    }
    return w.End().Bytes();
}

// Everything but the first line, which names the input file.
std::string AfterFirstLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

// Each test starts from a fresh copy of the example text file. The worksheet goes into a second
// directory because both inputs are named approval: their reports would otherwise share the name
// approval.log and overwrite each other.
class WorksheetEndToEnd : public ::testing::Test {
protected:
    WorksheetEndToEnd() {
        asciiText = ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt");
        asciiInput = asciiDir.Write("approval.txt", asciiText);
    }

    std::string asciiText;
    TempDir asciiDir, sheetDir;
    std::string asciiInput;
};

TEST_F(WorksheetEndToEnd, SameReportAsTheAsciiFile) {
    const std::string sheet =
        sheetDir.Write("approval.wk1", ExampleAsWorksheet(asciiText, {"Variable", "Date", "Value", "N"}));
    // The flag sets run in turn over the same files: first the defaults, then quarterly periods
    // with two dimensions and no smoothing.
    const std::vector<std::vector<std::string>> runs = {
        {},
        {"--aggregation", "quarterly", "--dimensions", "2", "--no-smoothing"},
    };
    for (const std::vector<std::string>& flags : runs) {
        std::vector<std::string> a = flags, b = flags;
        a.insert(a.end(), {"--quiet", asciiInput});
        b.insert(b.end(), {"--quiet", sheet});
        const CommandResult ra = RunBatchExe(a);
        const CommandResult rb = RunBatchExe(b);
        ASSERT_EQ(ra.exitCode, 0) << ra.err;
        ASSERT_EQ(rb.exitCode, 0) << rb.err;
        const std::string logA = ReadFile(asciiDir.File("approval.log"));
        const std::string logB = ReadFile(sheetDir.File("approval.log"));
        // Report lines end in CR LF, so cutting at the first CR gives the first line alone. It is
        // checked separately because it names the input and must differ between the two runs.
        EXPECT_EQ(logB.substr(0, logB.find('\r')), "Estimation Report for File: " + sheet);
        // The number of flags tells the runs apart in a failure message: 0 for the defaults, 5 for
        // the second set.
        EXPECT_EQ(AfterFirstLine(logB), AfterFirstLine(logA)) << flags.size();
        EXPECT_EQ(ReadFile(sheetDir.File("approval.Prn")), ReadFile(asciiDir.File("approval.Prn"))) << flags.size();
        // Guards against two reports that agree only because both are nearly empty.
        EXPECT_GT(logB.size(), 1000u);
    }
}

TEST_F(WorksheetEndToEnd, MissingHeaderIsAnsweredByColumnFlag) {
    // "Item" is no known name for the series column: the prompt asks for it.
    const std::string sheet = sheetDir.Write("approval.wk1", ExampleAsWorksheet(asciiText, {"Item", "Date", "Value", "N"}));
    const CommandResult unanswered = RunBatchExe({"--quiet", sheet});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_NE(unanswered.err.find("--column"), std::string::npos) << unanswered.err;
    // The refused run leaves no report behind, so the one compared below can only come from the
    // answered run.
    EXPECT_FALSE(std::filesystem::exists(sheetDir.File("approval.log")));

    // Columns are counted from 1 here, so VARIABLE=1 points to the column written at index 0, the
    // one headed Item.
    const CommandResult answered = RunBatchExe({"--quiet", "--column", "VARIABLE=1", sheet});
    ASSERT_EQ(answered.exitCode, 0) << answered.err;
    ASSERT_EQ(RunBatchExe({"--quiet", asciiInput}).exitCode, 0);
    EXPECT_EQ(AfterFirstLine(ReadFile(sheetDir.File("approval.log"))), AfterFirstLine(ReadFile(asciiDir.File("approval.log"))));
    EXPECT_EQ(ReadFile(sheetDir.File("approval.Prn")), ReadFile(asciiDir.File("approval.Prn")));
}

// A file that breaks off must stop the run with an error that names the file and the record, not
// yield a report from the records read so far.
TEST_F(WorksheetEndToEnd, DamagedWorksheetEndsWithItsMessage) {
    const std::string bytes = ExampleAsWorksheet(asciiText, {"Variable", "Date", "Value", "N"});
    // Without its end-of-file record and the last two bytes of the last cell.
    const std::string sheet = sheetDir.Write("cut.wk1", bytes.substr(0, bytes.size() - 6));
    const CommandResult r = RunBatchExe({"--quiet", sheet});
    EXPECT_EQ(r.exitCode, 1);
    // The text stops before the record's number, so the test does not depend on where in the file
    // the last cell falls.
    EXPECT_NE(r.err.find("serix-batch: Serix: " + sheet + ", record "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the file ends inside the record"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(sheetDir.File("cut.log")));
}

}  // namespace
}  // namespace serix::testing
