// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch on the table kinds: one data set written as a Stata data set and as CSV, xlsx, ods,
// sav, zsav, por and sas7bdat files gives the same report and series file, with and without a
// case selection; a missing column lists every column on standard error.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/example_rows.h"
#include "support/run_command.h"
#include "support/sheet_writer.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"
#ifdef SERIX_HAVE_READSTAT
#include "support/stat_file_writer.h"
#endif

namespace serix::testing {
namespace {

// The report without its first line, which names the input file.
std::string WithoutFileLine(const std::string& log) { return log.substr(log.find('\n') + 1); }

// Builds the data set the tests below share, from the example text file. Its five columns are
// varname, topic, date, value and the case count, in that order; the topic column is what the
// query run selects on. The second argument must be a string variable the call can bind to, but
// its content plays no part here.
StataData Example() {
    std::string unused;
    return ExampleWithTopics(ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt"), unused);
}

// One written form of the data set. The kind serves twice in the comparison: as the value of
// --kind and as the --root name, so each form gets its own output files and none overwrites the
// Stata baseline.
struct KindCase {
    const char* kind;
    const char* file;
};

// Writes the data set into dir once per form and returns the list to loop over. CSV is there in
// each build; the worksheet and statistics forms join only when their library is compiled in, so a
// build without them compares fewer forms instead of failing. The entries hold bare file names,
// which the caller resolves against the same dir.
std::vector<KindCase> WrittenForms(const TempDir& dir, const StataData& d) {
    std::vector<KindCase> forms = {{"csv", "poll.csv"}};
    dir.Write("poll.csv", CsvTextOf(d));
#ifdef SERIX_HAVE_ORCUS
    dir.Write("poll.xlsx", XlsxBytes(SheetRowsOf(d)));
    dir.Write("poll.ods", OdsBytes(SheetRowsOf(d)));
    forms.push_back({"xlsx", "poll.xlsx"});
    forms.push_back({"ods", "poll.ods"});
#endif
#ifdef SERIX_HAVE_READSTAT
    dir.Write("poll.sav", StatFileBytes(d, StatFileKind::Sav));
    dir.Write("poll.zsav", StatFileBytes(d, StatFileKind::Zsav));
    dir.Write("poll.por", StatFileBytes(d, StatFileKind::Por));
    dir.Write("poll.sas7bdat", StatFileBytes(d, StatFileKind::Sas7bdat));
    forms.push_back({"sav", "poll.sav"});
    forms.push_back({"zsav", "poll.zsav"});
    forms.push_back({"por", "poll.por"});
    forms.push_back({"sas7bdat", "poll.sas7bdat"});
#endif
    return forms;
}

// The Stata file is run first and its report and series file become the reference; each other form
// is then run with the same flags and compared byte for byte, apart from the report's first line.
TEST(TableEndToEnd, EveryFormGivesTheReportOfTheStataForm) {
    TempDir dir;
    const StataData d = Example();
    const std::string stata = WriteStata(dir, "poll.dta", d);
    const std::vector<KindCase> forms = WrittenForms(dir, d);

    for (const std::vector<std::string>& flags :
         {std::vector<std::string>{}, std::vector<std::string>{"--query", "topic=1", "--aggregation", "quarterly"}}) {
        // Appends the input after the options. A null kind leaves --kind out, as for the Stata
        // file, which is run without it. The check is an EXPECT, so a failed run is recorded and
        // the comparisons after it still execute.
        auto run = [&](const std::string& input, const std::string& root, const char* kind) {
            std::vector<std::string> args = flags;
            args.insert(args.end(), {"--quiet", "--root", root});
            if (kind) args.insert(args.end(), {"--kind", kind});
            args.push_back(input);
            const CommandResult r = RunBatchExe(args);
            EXPECT_EQ(r.exitCode, 0) << input << ": " << r.err;
        };
        run(stata, "stata", nullptr);
        // Read anew for each set of flags: the second pass writes to the same names as the first,
        // so the reference must come from the run just made.
        const std::string log = ReadFile(dir.File("stata.log"));
        const std::string prn = ReadFile(dir.File("stata.Prn"));
        // Two empty or truncated outputs would also compare equal, so the reference itself has to
        // have content first.
        ASSERT_GT(log.size(), 1000u);
        ASSERT_FALSE(prn.empty());
        // Shows that the query took effect; a selection ignored for all forms alike would
        // otherwise pass the comparison.
        if (!flags.empty()) {
            ASSERT_NE(log.find("records after query"), std::string::npos);
        }
        for (const KindCase& form : forms) {
            SCOPED_TRACE(form.kind);
            run(dir.File(form.file), form.kind, form.kind);
            const std::string formLog = ReadFile(dir.File(std::string(form.kind) + ".log"));
            // rfind with position 0 can match only at the start, so a result of 0 means the report
            // begins with this line, including its CR LF end.
            EXPECT_EQ(formLog.rfind("Estimation Report for File: " + dir.File(form.file) + "\r\n", 0), 0u);
            EXPECT_EQ(WithoutFileLine(formLog), WithoutFileLine(log));
            EXPECT_EQ(ReadFile(dir.File(std::string(form.kind) + ".Prn")), prn);
        }
    }
}

TEST(TableEndToEnd, AnUnansweredColumnPromptListsEveryColumn) {
    TempDir dir;
    StataData d = Example();
    // Index 4 is the fifth column, the case count. Under this name it is not recognised as N, so
    // the run has to ask for it.
    d.variables[4].name = "cnt";
    const std::string input = dir.Write("cnt.csv", CsvTextOf(d));
    const CommandResult r = RunBatchExe({"--quiet", "--kind", "csv", input});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Serix did not find a column label for N."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--column"), std::string::npos) << r.err;
    // One search string with the line ends included: the five names must follow each other
    // directly, in file order and numbered from 1.
    EXPECT_NE(r.err.find("\n1  varname\n2  topic\n3  date\n4  value\n5  cnt\n"), std::string::npos) << r.err;

    // The same file with the question answered: N=5 uses the number from the list above, one more
    // than the index 4 renamed here.
    const CommandResult answered = RunBatchExe({"--quiet", "--kind", "csv", "--column", "N=5", input});
    ASSERT_EQ(answered.exitCode, 0) << answered.err;
}

TEST(TableEndToEnd, ACsvFileStaysAsciiUnlessTheKindSaysCsv) {
    TempDir dir;
    const std::string input = dir.Write("named.csv", CsvTextOf(Example()));
    // Five columns, the item's topic second: the ASCII form reads the topic as the date.
    const CommandResult ascii = RunBatchExe({"--quiet", input});
    EXPECT_EQ(ascii.exitCode, 1);
    EXPECT_NE(ascii.err.find("--kind csv"), std::string::npos) << ascii.err;
    // The same file is accepted once the kind is stated, so the failure above comes from how it
    // was read and not from its contents.
    EXPECT_EQ(RunBatchExe({"--quiet", "--kind", "csv", input}).exitCode, 0);
}

// Input and output live in two separate temporary directories, so that a file written beside the
// input by mistake can be told from one written where the root points.
TEST(TableEndToEnd, TheRootMayNameAnotherDirectory) {
    TempDir data, out;
    const std::string input = data.Write("poll.csv", CsvTextOf(Example()));
    std::filesystem::create_directories(out.Path() / "sub");
    const CommandResult absolute = RunBatchExe({"--quiet", "--kind", "csv", "--root", out.File("sub/result"), input});
    ASSERT_EQ(absolute.exitCode, 0) << absolute.err;
    EXPECT_TRUE(std::filesystem::exists(out.File("sub/result.log")));
    EXPECT_TRUE(std::filesystem::exists(out.File("sub/result.Prn")));
    EXPECT_NE(absolute.out.find(out.File("sub/result.log")), std::string::npos) << absolute.out;

    // Relative to the working directory, not to the input's folder.
    const std::string cmd = "cd " + ShellQuote(out.Dir()) + " && " + ShellQuote(SERIX_BATCH_EXE) +
                            " --quiet --kind csv --root sub/relative " + ShellQuote(input) + " >/dev/null 2>&1";
    // The cd happens in the child shell, which leaves the test's own working directory alone.
    // Because of the && the status is 0 only if both the cd and the run succeed.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(out.File("sub/relative.log")));
    EXPECT_FALSE(std::filesystem::exists(data.File("sub")));
}

}  // namespace
}  // namespace serix::testing
