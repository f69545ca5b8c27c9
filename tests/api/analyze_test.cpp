// SPDX-License-Identifier: GPL-3.0-or-later
// The library call: the same bytes as serix-batch, prompts answered by their kind, the window's
// failures, and records given in memory read as the same records in a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <thread>

#include "api/analysis.h"
#include "input/file_kinds.h"
#include "input/input_path.h"
#include "platform/day_serial.h"
#include "platform/failure.h"
#include "platform/number_format.h"
#include "setup/startup.h"
#include "support/example_rows.h"
#include "support/failure_of.h"
#include "support/run_command.h"
#include "support/scripted_dialogs.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

// Holds Analyze to the other ways of making the same run: the batch program as a process of its
// own, the window's steps driven by scripted dialogs, and records in memory against the same
// records in a file. Expected reports are mostly not stored but produced by the other way within
// the test, so a change that alters both sides alike passes here. Tests that need files work in
// temporary folders on copies of one example. The constant stands for a missing date, value or
// count in records given in memory.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// SERIX_EXAMPLES has to be defined by the build as the path of the examples folder, without a
// closing slash.
std::string ExampleText() { return ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt"); }

std::string CopyExample(const TempDir& dir, const std::string& name = "approval.txt") {
    return dir.Write(name, ExampleText());
}

// The report without its first line, which names the input.
std::string WithoutFileLine(const std::string& log) { return log.substr(log.find('\n') + 1); }

// Splits at CR LF only; a lone LF stays inside its line. A closing CR LF adds no empty line:
// "a\r\nb\r\n" gives "a" and "b", because p then equals the size and the loop ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t p = 0; p < text.size();) {
        // After the last separator find returns npos, which min turns into the end of the text, so
        // an unterminated last line is kept.
        const std::size_t end = std::min(text.find("\r\n", p), text.size());
        lines.push_back(text.substr(p, end - p));
        p = end + 2;
    }
    return lines;
}

// One run described twice: flags for the batch program and choose for the library's options. Both
// have to say the same, or the comparison fails for a reason that lies in the table. choose is a
// plain function pointer, so its lambdas cannot capture.
struct BatchCase {
    const char* name;
    std::vector<std::string> flags;
    void (*choose)(AnalysisOptions&);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class SameBytesAsSerixBatch : public ::testing::TestWithParam<BatchCase> {};

// The batch program runs first and its files are read into memory; the library then makes the same
// run on the same input path. With the path shared, even the report's first line, which names the
// input, has to agree.
TEST_P(SameBytesAsSerixBatch, ForTheExample) {
    const BatchCase& c = GetParam();
    TempDir dir;
    const std::string input = CopyExample(dir);
    std::vector<std::string> args = c.flags;
    args.push_back("--quiet");
    args.push_back(input);
    const CommandResult batch = RunBatchExe(args);
    // Fatal, because without a successful run there are no files to compare with.
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    const std::string log = ReadFile(dir.File("approval.log"));
    const std::string prn = ReadFile(dir.File("approval.Prn"));
    // With the batch program's files left in place, the comparisons below would pass even if
    // Analyze wrote nothing.
    std::filesystem::remove(dir.File("approval.log"));
    std::filesystem::remove(dir.File("approval.Prn"));

    AnalysisOptions o;
    o.InputPath = input;
    c.choose(o);
    const AnalysisResult r = Analyze(o);
    EXPECT_TRUE(r.Finished);
    EXPECT_EQ(r.LogPath, dir.File("approval.log"));
    EXPECT_EQ(r.PrnPath, dir.File("approval.Prn"));
    // The output is checked twice, as files on disk and as the text in the result.
    EXPECT_EQ(ReadFile(r.LogPath), log);
    EXPECT_EQ(ReadFile(r.PrnPath), prn);
    EXPECT_EQ(r.LogText, log);
    EXPECT_EQ(r.PrnText, prn);

    // The series as returned is the series file's: each line's value, items and pairs.
    const std::vector<std::string> lines = Lines(prn);
    // The file holds all periods of the first dimension, then all of the second. With 30 periods
    // and 2 dimensions that is 60 lines, and d = 1, p = 4 is found at index 34. The check is fatal
    // because the loop indexes by this layout.
    ASSERT_EQ(lines.size(), r.Periods.size() * r.Series.size());
    for (std::size_t d = 0; d < r.Series.size(); ++d) {
        for (std::size_t p = 0; p < r.Periods.size(); ++p) {
            const std::string& line = lines[d * r.Periods.size() + p];
            // Value with three decimals, items and pairs, each after a tab: 62.5 with 8 items and
            // 20 pairs ends in "\t62.500\t8\t20". Only this end of the line is compared; what
            // stands before it is not checked here.
            const std::string tail = "\t" + FormatNumber(r.Series[d].Value[p], "###0.000") + "\t" +
                                     std::to_string(r.Series[d].Items[p]) + "\t" + std::to_string(r.Series[d].Pairs[p]);
            // On a shorter line the unsigned subtraction below would wrap around and substr would
            // throw.
            ASSERT_GE(line.size(), tail.size());
            EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << "dimension " << d + 1 << ", line " << p + 1;
        }
    }
}

// The "annual" case gives no flags and sets no options, so it also holds the defaults of the two
// front ends together. The names become part of the test names, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, SameBytesAsSerixBatch,
    ::testing::Values(BatchCase{"annual", {}, [](AnalysisOptions&) {}},
                      BatchCase{"monthly_two_dimensions",
                                {"--aggregation", "monthly", "--dimensions", "2"},
                                [](AnalysisOptions& o) {
                                    o.AggregationChoice = Aggregation::Monthly;
                                    o.Dimensions = 2;
                                }},
                      BatchCase{"four_years",
                                {"--aggregation", "years", "--years", "4"},
                                [](AnalysisOptions& o) {
                                    o.AggregationChoice = Aggregation::MultiYear;
                                    // Years is text, as it would be typed at the prompt, not a
                                    // number.
                                    o.Years = "4";
                                }},
                      BatchCase{"quarterly_range_eccentric_unsmoothed",
                                {"--aggregation", "quarterly", "--begin", "1980-2", "--end", "1999-3", "--eccentric",
                                 "--no-smoothing"},
                                [](AnalysisOptions& o) {
                                    o.AggregationChoice = Aggregation::Quarterly;
                                    // The year and the period within it are separate strings: the
                                    // flag's 1980-2 is the second quarter of 1980.
                                    o.Begin = {"1980", "2"};
                                    o.End = {"1999", "3"};
                                    o.Eccentric = true;
                                    o.Smoothing = false;
                                }}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// Smoothing draws random numbers: every call starts from the generator of a fresh process, so a
// call gives the same report whatever ran before it in the process and on other threads.
TEST(Analyze, EveryCallDrawsAsAFreshProcess) {
    TempDir dir;
    const std::string input = CopyExample(dir);
    // The reference comes from a separate process, whose generator no earlier call here can have
    // moved.
    ASSERT_EQ(RunBatchExe({"--quiet", "--aggregation", "monthly", input}).exitCode, 0);
    const std::string log = ReadFile(dir.File("approval.log"));
    // Removed so that the last check of the test can tell whether a call wrote the file.
    std::filesystem::remove(dir.File("approval.log"));

    AnalysisOptions o;
    o.InputPath = input;
    o.AggregationChoice = Aggregation::Monthly;
    o.WriteFiles = false;
    // Made twice on purpose: the second call would differ if the first left its generator's state
    // behind.
    EXPECT_EQ(Analyze(o).LogText, log);
    EXPECT_EQ(Analyze(o).LogText, log);
    std::string first, second;
    // Two runs at once would disturb each other's draws if they shared a generator. Each thread
    // writes a string of its own, which is read only after the joins.
    std::thread a([&] { first = Analyze(o).LogText; });
    std::thread b([&] { second = Analyze(o).LogText; });
    a.join();
    b.join();
    EXPECT_EQ(first, log);
    EXPECT_EQ(second, log);
    EXPECT_FALSE(std::filesystem::exists(dir.File("approval.log")));  // formed in memory only
}

// Renames the fifth variable, the counts, so that the run cannot find it by name and has to ask
// for the column. The data stay the same, which lets the report be compared with that of the
// properly named file.
StataData WithoutCasesName(const std::string& text) {
    std::string unused;
    StataData d = ExampleWithTopics(text, unused);
    d.variables[4].name = "cnt";
    return d;
}

// Three questions a window would put to the user are answered from the options instead: the years
// per period, the column of a field that was not found, and the query.
TEST(Analyze, PromptsAreAnsweredByTheirKind) {
    TempDir dir;
    const std::string ascii = CopyExample(dir);
    std::string topicOne;
    const std::string topics = WriteStata(dir, "topics.dta", ExampleWithTopics(ExampleText(), topicOne));
    const std::string cnt = WriteStata(dir, "cnt.dta", WithoutCasesName(ExampleText()));

    AnalysisOptions years;
    years.InputPath = ascii;
    years.AggregationChoice = Aggregation::MultiYear;
    years.Years = "5";
    years.Root = "five";
    const AnalysisResult fiveYears = Analyze(years);
    EXPECT_EQ(fiveYears.YearsPerPeriod, 5);
    EXPECT_EQ(fiveYears.LogPath, dir.File("five.log"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("five.Prn")));

    AnalysisOptions column;
    column.InputPath = cnt;
    // Columns are counted from 1: "5" is the variable at index 4, the one renamed above.
    column.Columns = {{"N", "5"}};
    column.WriteFiles = false;
    // The counterpart reads the file whose counts variable has its usual name, so it needs no
    // answer for the column.
    AnalysisOptions named = column;
    named.InputPath = topics;
    named.Columns.clear();
    EXPECT_EQ(WithoutFileLine(Analyze(column).LogText), WithoutFileLine(Analyze(named).LogText));

    AnalysisOptions query;
    query.InputPath = topics;
    query.Query = "topic=1";
    query.WriteFiles = false;
    const AnalysisResult selected = Analyze(query);
    // The header line also ends in a newline, hence the minus one: four newlines mean three
    // records.
    const auto kept = std::count(topicOne.begin(), topicOne.end(), '\n') - 1;  // its lines but the header
    // The query comes back in capitals, "topic=1" as "TOPIC=1", followed by the number of records
    // it kept.
    EXPECT_EQ(selected.Query,
              "\r\nQuery Specification: TOPIC=1\r\n" + std::to_string(kept) + " records after query");
}

// Both runs keep the default of writing files, so a report that had been started would show up
// beside its input.
TEST(Analyze, APromptThatTheOptionsDoNotAnswerEndsTheRunBeforeTheReport) {
    TempDir dir;
    const std::string ascii = CopyExample(dir);
    const std::string cnt = WriteStata(dir, "cnt.dta", WithoutCasesName(ExampleText()));
    struct Case {
        const char* name;
        AnalysisOptions options;
        PromptKind kind;
        const char* field;
    };
    AnalysisOptions years;
    years.InputPath = ascii;
    years.AggregationChoice = Aggregation::MultiYear;
    AnalysisOptions column;
    column.InputPath = cnt;
    column.Columns = {{"VALUE", "4"}};  // answers another field
    for (const Case& c : {Case{"years", years, PromptKind::NumberOfYears, ""},
                          Case{"column", column, PromptKind::MissingColumn, "N"}}) {
        try {
            Analyze(c.options);
            // Reached only when Analyze returns. The try block replaces EXPECT_THROW because the
            // prompt inside the exception is examined too.
            ADD_FAILURE() << c.name << ": no prompt went unanswered";
        } catch (const UnansweredPrompt& u) {
            EXPECT_EQ(u.Asked.Kind, c.kind) << c.name;
            // Only the question about a column names a field; the one about the years leaves it
            // empty.
            EXPECT_EQ(u.Asked.Field, c.field) << c.name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("approval.log")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("cnt.log")));
}

// The window's steps in the order of its events, with scripted answers; the failure they end in.
Failure WindowFailure(const std::string& path, int kind, Aggregation aggregation,
                      std::deque<std::optional<std::string>> answers, bool query) {
    // Declared before the state that points to it, so it outlives that state.
    ScriptedDialogs ui;
    ui.answers = std::move(answers);
    RunState st;
    st.UI = &ui;
    // All steps run inside one call because the cases fail at different points, some on loading
    // and some later.
    return FailureOf([&] {
        LoadInput(st, path, kind);
        // Run only for a case with a query, since the step takes an answer from the script.
        if (query) RunCaseSelection(st);
        SelectAggregation(st, aggregation);
        StartAnalysis(st);
    });
}

// Each failure is brought about twice, through the window's steps and through Analyze, and both
// have to give the same title and text. The title is also checked against a fixed string, the text
// only where the case states one.
TEST(Analyze, AFailureCarriesTheWindowsMessage) {
    TempDir dir;
    std::string unused;
    const std::string topics = WriteStata(dir, "topics.dta", ExampleWithTopics(ExampleText(), unused));
    // The second record has month 13, so reading fails there, after a good first record.
    const std::string badDate = dir.Write("bad.txt", "Item,Date,Value,N\nA,1990-01-01,50,100\nA,1990-13-01,51,100\n");
    // Both dates lie in 1990, so with annual periods the item has only a single period.
    const std::string oneYear = dir.Write("one.txt", "Item,Date,Value,N\nA,1990-01-01,50,100\nA,1990-06-01,51,100\n");
    struct Case {
        const char* name;
        AnalysisOptions options;
        std::deque<std::optional<std::string>> answers;  // the window's, after the root
        const char* title;
        const char* text;
    };
    auto options = [](const std::string& path, Aggregation a) {
        AnalysisOptions o;
        o.InputPath = path;
        o.AggregationChoice = a;
        return o;
    };
    AnalysisOptions none = options(topics, Aggregation::Annual);
    // The same query stands again among the window's answers in the table below; the two have to
    // be changed together.
    none.Query = "topic=3";
    AnalysisOptions zeroYears = options(oneYear, Aggregation::MultiYear);
    zeroYears.Years = "0";
    const Case cases[] = {
        {"no record kept", none, {"topic=3"}, "Serix", "No cases remaining after selection, execution aborting"},
        {"a date that is no date", options(badDate, Aggregation::Annual), {}, "Read error in Module PreRead",
         nullptr},
        {"zero years", zeroYears, {"0"}, "Serix", nullptr},
        {"no series left", options(oneYear, Aggregation::Annual), {}, "Serix", nullptr},
    };
    for (const Case& c : cases) {
        std::deque<std::optional<std::string>> answers = c.answers;
        // The window asks for the output name root before anything else, so this answer goes in
        // front. The library gets the same root through its options.
        answers.push_front(std::string("out"));
        // The window's steps are told the file kind, while Analyze is given only the path.
        const int kind = FileKindFromName(c.options.InputPath);
        const Failure window = WindowFailure(c.options.InputPath, kind, c.options.AggregationChoice, answers,
                                             c.options.Query.has_value());
        AnalysisOptions o = c.options;
        o.Root = "out";
        const Failure library = FailureOf([&] { Analyze(o); }, c.name);
        EXPECT_EQ(library.Title(), c.title) << c.name;
        if (c.text) {
            EXPECT_EQ(library.Text(), c.text) << c.name;
        }
        EXPECT_EQ(library.Title(), window.Title()) << c.name;
        EXPECT_EQ(library.Text(), window.Text()) << c.name;
    }
}

// The callbacks are the caller's only view of a running call: messages and status texts go out
// through them, and the request to cancel comes in.
TEST(Analyze, MessageBoxesAndCancelReachTheCaller) {
    TempDir dir;
    std::string unused;
    const std::string topics = WriteStata(dir, "topics.dta", ExampleWithTopics(ExampleText(), unused));
    AnalysisOptions o;
    o.InputPath = topics;
    o.Query = "topic";  // no operator: the window shows "Condition not found" and goes on
    o.WriteFiles = false;
    std::vector<std::string> shown;
    std::vector<std::string> statuses;
    o.OnMessage = [&](const std::string& title, const std::string& text) { shown.push_back(title + ": " + text); };
    o.OnStatus = [&](const std::string& text) { statuses.push_back(text); };
    const AnalysisResult r = Analyze(o);
    EXPECT_TRUE(r.Finished);
    // Compares the whole list, so a second message box would fail the test as well.
    EXPECT_EQ(shown, std::vector<std::string>({"Serix: Condition not found"}));
    // A loose lower bound, so that a reworded or added status text does not break the test.
    EXPECT_GT(statuses.size(), 2u);

    // Cancel is asked for after "Reading Data" and, in the second dimension, once per series.
    int asked = 0;
    o.Dimensions = 2;
    // True for the fourth question alone. Had the run gone on asking after that, it would have
    // been told to continue and the count would have passed 4, which the last check would show.
    o.CancelRequested = [&] { return ++asked == 4; };
    EXPECT_THROW(Analyze(o), Cancelled);
    EXPECT_EQ(asked, 4);
}

// The input path does not exist either. Getting the message about the dimensions, not one about
// the file, shows that the options are checked first.
TEST(Analyze, OptionsNoFrontEndCouldGiveAreRefusedBeforeReading) {
    AnalysisOptions o;
    o.InputPath = "/nonexistent/approval.txt";
    o.Dimensions = 3;
    const Failure f = FailureOf([&] { Analyze(o); });
    EXPECT_EQ(f.Title(), "Serix");
    EXPECT_EQ(f.Text(), "The number of dimensions to extract is 1 or 2, not 3.");
}

// Input and output have separate folders, so a file written to the wrong one is noticed. The
// expected path also shows that the separator is added when the folder comes without it.
TEST(Analyze, OutputDirectoryTakesTheFiles) {
    TempDir in, out;
    AnalysisOptions o;
    o.InputPath = CopyExample(in);
    o.OutputDir = out.Path().string();  // without its separator
    o.Root = "poll";
    const AnalysisResult r = Analyze(o);
    EXPECT_EQ(r.LogPath, out.File("poll.log"));
    EXPECT_EQ(ReadFile(out.File("poll.Prn")), r.PrnText);
    EXPECT_FALSE(std::filesystem::exists(in.File("poll.log")));
}

// The example's records as the library takes them from a data frame: Stata days made day serials.
std::vector<InputRecord> ExampleRecords(const std::vector<std::vector<StataCell>>& rows, std::size_t dateColumn) {
    std::vector<InputRecord> records;
    // A cell that holds no number, such as a Stata missing value, becomes NaN.
    auto number = [](const StataCell& c) {
        return std::holds_alternative<double>(c) ? std::get<double>(c) : kNaN;
    };
    for (const std::vector<StataCell>& row : rows) {
        InputRecord r;
        r.Name = std::get<std::string>(row[0]);
        // Stata counts days from 1960-01-01 as day 0, which is day serial 21916; Stata day 31
        // becomes 21947. A missing date stays NaN through the addition.
        r.Date = number(row[dateColumn]) + 21916.0;
        r.Value = number(row[dateColumn + 1]);
        r.Cases = number(row[dateColumn + 2]);
        // The columns between the name and the date are the query columns. A date in column 1
        // leaves none; with the date in column 2, column 1 (the topic) is the only one.
        for (std::size_t c = 1; c < dateColumn; ++c) r.QueryValues.push_back(number(row[c]));
        records.push_back(std::move(r));
    }
    return records;
}

// The Stata-style rows built from the example text are turned into records, so both runs start
// from the same text. Two dimensions are extracted, so the second is compared as well.
TEST(Analyze, RecordsInMemoryReportAsTheSameRecordsInAnAsciiFile) {
    TempDir dir;
    const std::string ascii = CopyExample(dir);
    const std::vector<InputRecord> records = ExampleRecords(ExampleRows(ExampleText()), 1);
    for (const Aggregation a : {Aggregation::Annual, Aggregation::Monthly}) {
        AnalysisOptions file;
        file.InputPath = ascii;
        file.AggregationChoice = a;
        file.Dimensions = 2;
        file.WriteFiles = false;
        AnalysisOptions memory = file;
        // With records given, this is no path to open but the name shown in the report's first
        // line, which is why that line is left out of the comparison.
        memory.InputPath = "approval records";
        memory.Records = records;
        const AnalysisResult fromFile = Analyze(file);
        const AnalysisResult fromMemory = Analyze(memory);
        EXPECT_EQ(Lines(fromMemory.LogText).front(), "Estimation Report for File: approval records");
        EXPECT_EQ(WithoutFileLine(fromMemory.LogText), WithoutFileLine(fromFile.LogText));
        EXPECT_EQ(fromMemory.PrnText, fromFile.PrnText);
        EXPECT_TRUE(fromMemory.Finished);
    }
}

// Topics as a query column, with missing dates, values and counts: a Stata file and the same
// records in memory give the same report for the same selection.
TEST(Analyze, RecordsInMemoryReportAsTheSameRecordsInAStataFile) {
    TempDir dir;
    std::string unused;
    StataData data = ExampleWithTopics(ExampleText(), unused);
    // The different strides spread the gaps so that they fall alone and together: row 38 would
    // lose both its date and its value. The zero count comes last and wins over a missing one, as
    // at row 52, where both conditions hold.
    for (std::size_t i = 0; i < data.rows.size(); ++i) {
        if (i % 7 == 3) data.rows[i][2] = StataMissing{};
        if (i % 11 == 5) data.rows[i][3] = StataMissing{'b'};
        if (i % 13 == 0) data.rows[i][4] = StataMissing{};
        if (i % 17 == 1) data.rows[i][4] = 0.0;
    }
    const std::string stata = WriteStata(dir, "topics.dta", data);
    // Taken after the gaps were made, so the records carry the same ones as the file, as NaN.
    std::vector<InputRecord> records = ExampleRecords(data.rows, 2);

    // No selection, a plain one, and one that also names zzz, a column neither input has; file and
    // records must treat it alike.
    for (const char* query : {"", "topic=1", "topic=2 or zzz=1"}) {
        AnalysisOptions file;
        file.InputPath = stata;
        file.AggregationChoice = Aggregation::Quarterly;
        file.WriteFiles = false;
        // The empty text leaves Query unset, so this run makes no selection at all.
        if (*query) file.Query = query;
        AnalysisOptions memory = file;
        memory.InputPath = "topics";
        memory.Records = records;
        // Names the entries of QueryValues in order. The Stata file carries the name itself;
        // records in memory have no other place for it.
        memory.QueryColumnNames = {"topic"};
        const AnalysisResult fromFile = Analyze(file);
        const AnalysisResult fromMemory = Analyze(memory);
        EXPECT_EQ(WithoutFileLine(fromMemory.LogText), WithoutFileLine(fromFile.LogText)) << query;
        EXPECT_EQ(fromMemory.PrnText, fromFile.PrnText) << query;
        // Compared on its own so that a record dropped on one side only shows up as a count, not
        // just as a changed report.
        EXPECT_EQ(fromMemory.RecordsInRange, fromFile.RecordsInRange) << query;
    }
}

}  // namespace
}  // namespace serix::testing
