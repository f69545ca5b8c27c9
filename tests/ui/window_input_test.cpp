// SPDX-License-Identifier: GPL-3.0-or-later
// The window with Stata and worksheet input: start-up, the missing-column prompt, "Query
// Subtopics" and its outcomes, and the run after a selection against serix-batch --query.
#include <algorithm>
#include <filesystem>
#include <variant>

#include "platform/day_serial.h"
#include "support/demo_kind.h"
#include "support/example_rows.h"
#include "support/run_command.h"
#include "support/sheet_writer.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"
#include "support/worksheet_writer.h"
#include "ui/input_file_types.h"
#include "ui/window_support.h"

namespace serix::testing {
namespace {

constexpr int kStata = 1, kWorksheet = 2;

// Stata counts days from 1 January 1960.
double StataDay(int year, int month, int day) { return SerialFromDate(year, month, day) - 21916.0; }

// The poll of the window's tests as a Stata data set: odd items topic 1, even ones topic 2.
StataData TopicPoll() {
    std::string topicOne;
    return ExampleWithTopics(PollFile(), topicOne);
}

int Kept(const StataData& d, double topic, double dateBelow) {
    return static_cast<int>(std::count_if(d.rows.begin(), d.rows.end(), [&](const std::vector<StataCell>& row) {
        return std::get<double>(row[1]) == topic && std::get<double>(row[2]) < dateBelow;
    }));
}

class WindowInputTest : public WindowTest {
protected:
    // After start-up with a Stata or worksheet file: the aggregation choice and "Query
    // Subtopics", not the panel.
    void StartupWaitsForTheAggregation() {
        EXPECT_TRUE(Shown("cmdQuery"));
        EXPECT_EQ(Caption(Get<QAbstractButton>("cmdQuery")->text()), "Query Subtopics");
        EXPECT_TRUE(Shown("cmdAggOK"));
        for (const char* hidden : {"txtBeginYear", "txtEndYear", "Option1", "chkSmoothing", "cmdOptionsOK"})
            EXPECT_FALSE(Shown(hidden)) << hidden;
    }
};

// A file chosen under another type: the window's message names the file type to choose, where
// serix-batch's names its --kind.
TEST_F(WindowInputTest, AFileOfAnotherKindIsNamedByTheFileTypeToChoose) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        int fileType;
        const char* batchKind;
        const char* windowEnd;
        const char* batchEnd;
    } cases[] = {
        {"text as Stata", "poll.txt", "A,1/1/1990,50,100\n", kStata, "stata",
         "\nIt looks like a text file: choose the file type \"Ascii File *.txt *.csv\".",
         "\nIt looks like a text file: choose --kind ascii."},
        {"workbook as ASCII", "poll.txt", "PK\x03\x04\x14\0\0\0[Content_Types].xml"s, 3, "ascii",
         "it looks like an Excel workbook (.xlsx), which the file type \"Excel Workbook *.xlsx\" reads.",
         "it looks like an Excel workbook (.xlsx), which --kind xlsx reads."},
        {"Stata as SPSS", "poll.sav", "<stata_dta><header><release>118</release>"s, 7, "sav",
         "it looks like a Stata data set (.dta), which the file type \"Stata Dta File *.dta\" reads.",
         "it looks like a Stata data set (.dta), which --kind stata reads."},
    };
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modals = ScriptedModals();
        quits.clear();
        TempDir dir;
        const std::string path = dir.Write(c.file, c.bytes);
        EXPECT_FALSE(Load(path, c.fileType, "out"));
        ASSERT_EQ(modals.messages.size(), 1u);
        EXPECT_TRUE(endsWith(modals.messages[0].text, c.windowEnd)) << modals.messages[0].text;
        EXPECT_EQ(modals.messages[0].text.find("--kind"), std::string::npos) << modals.messages[0].text;
        EXPECT_EQ(quits, std::vector<int>({1}));
        const CommandResult batch = RunBatchExe({"--kind", c.batchKind, "--root", "out", "--quiet", path});
        EXPECT_EQ(batch.exitCode, 1);
        EXPECT_TRUE(endsWith(batch.err, std::string(c.batchEnd) + "\n")) << batch.err;
    }
}

// A kind added as one row of the table is a file type of the dialog, after the others.
TEST(InputFileTypes, ANewKindRowIsAFileTypeOfTheDialog) {
    const std::vector<FileType> types = InputFileTypes(TableWithDemoKind());
    ASSERT_EQ(types.size(), FileKindRows().size() + 1);
    EXPECT_EQ(types.back().description, "Demo Table *.demo");
    EXPECT_EQ(types.back().pattern, "*.demo");
    EXPECT_EQ(ChosenKind(types, static_cast<int>(types.size())), kDemoKind);
    for (std::size_t k = 0; k < FileKindRows().size(); ++k)
        EXPECT_EQ(ChosenKind(types, static_cast<int>(k + 1)), FileKindRows()[k].code);
    EXPECT_EQ(ChosenKind(types, 0), 0);
    EXPECT_EQ(ChosenKind(types, static_cast<int>(types.size()) + 1), 0);
}

// "All supported files" comes after every kind, with each kind's patterns once, and reads a file
// as the kind its name gives, a new row's kind among them.
TEST(InputFileTypes, AllSupportedFilesTakesTheKindFromTheName) {
    const FileKindTable kinds = TableWithDemoKind();
    const std::vector<FileType> types = DialogFileTypes(kinds);
    ASSERT_EQ(types.size(), kinds.size() + 1);
    EXPECT_EQ(types.back().description, "All supported files");
    const std::string all = " " + types.back().pattern + " ";
    for (const char* p : {" *.demo ", " *.dta ", " *.wk1 ", " *.txt ", " *.csv ", " *.sas7bdat "}) {
        EXPECT_NE(all.find(p), std::string::npos) << p;
        EXPECT_EQ(all.find(p), all.rfind(p)) << p;  // once, whatever its letter case in the rows
    }
    const int last = static_cast<int>(types.size());
    const std::pair<const char*, int> names[] = {
        {"poll.demo", kDemoKind}, {"poll.DTA", 1}, {"poll.csv", 3}, {"poll", 3}};  // a .csv as ASCII, as serix-batch
    for (const auto& [name, kind] : names) EXPECT_EQ(ChosenKind(types, last, name, kinds), kind) << name;
    EXPECT_EQ(ChosenKind(types, 1, "poll.txt", kinds), 1);  // a chosen type wins over the name
}

// A data set without a cases column: the reader asks for it in the window, listing the columns.
TEST_F(WindowInputTest, StataWithoutCasesColumnAsksForIt) {
    StataData d;
    d.variables = {{"varname", StataKind::Str, 8}, {"date", StataKind::Long}, {"value", StataKind::Float},
                   {"count", StataKind::Int}};
    d.rows = {{"ABC", StataDay(1990, 3, 1), 55.5, 321.0}, {"DEF", StataDay(1991, 6, 1), 60.0, 0.0}};
    struct Case {
        const char* name;
        std::optional<std::string> answer;
    } cases[] = {{"column 4", "4"}, {"cancelled", std::nullopt}, {"cleared", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modals = ScriptedModals();
        quits.clear();
        TempDir dir;
        const bool loaded = Load(WriteStata(dir, "nocases.dta", d), kStata, "out", {c.answer});

        ASSERT_EQ(modals.asked.size(), 2u);
        EXPECT_EQ(modals.asked[1].title, "Column Headers");
        EXPECT_EQ(modals.asked[1].defaultAnswer, "");
        EXPECT_EQ(modals.asked[1].prompt,
                  "Serix did not find a column label for N. Enter a number from this list or cancel to abort:\r\n"
                  "\r\n1  varname\r\n2  date\r\n3  value\r\n4  count");
        EXPECT_TRUE(modals.messages.empty());
        if (!c.answer || c.answer->empty()) {
            // The program ends quietly, before the window is shown.
            EXPECT_FALSE(loaded);
            EXPECT_EQ(quits, std::vector<int>({0}));
            EXPECT_FALSE(form->isVisible());
            continue;
        }
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(quits.empty());
        const ObservationTable& obs = form->State().Obs;
        ASSERT_EQ(obs.NumRecords, 2);
        EXPECT_EQ(obs.ObsCases(1), 321);
        EXPECT_EQ(obs.ObsCases(2), 1000);  // a stored 0 stands for 1000 cases
        EXPECT_EQ(form->windowTitle(), "Serix");
        StartupWaitsForTheAggregation();
    }
}

// "All supported files": every kind's patterns, and a file chosen under it read as the kind its
// name gives (a .csv as ASCII, as serix-batch reads it).
TEST_F(WindowInputTest, AllSupportedFilesReadsEachFileByItsName) {
    TempDir dir;
    struct Case {
        std::string path;
        int kind;
    };
    const Case cases[] = {
        {WriteStata(dir, "poll.dta", TopicPoll()), kStata},
        {dir.Write("poll.txt", PollFile()), kFileAscii},
        {dir.Write("poll.csv", PollFile()), kFileAscii},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        modals = ScriptedModals();
        quits.clear();
        ASSERT_TRUE(Load(c.path, static_cast<int>(FileKindRows().size()) + 1, "poll"));  // the last type
        const FileType& all = modals.fileDialogs[0].back();
        EXPECT_EQ(all.description, "All supported files");
        for (const char* p : {"*.dta", "*.wk1", "*.txt", "*.csv", "*.xlsx", "*.ods", "*.sav", "*.zsav", "*.por",
                              "*.sas7bdat"})
            EXPECT_NE((" " + all.pattern + " ").find(std::string(" ") + p + " "), std::string::npos) << p;
        EXPECT_EQ(form->State().Settings.FileKind, c.kind);
        EXPECT_EQ(Shown("cmdQuery"), c.kind != kFileAscii);
    }
}

// Columns A topic, B variable, C date, D value, E n; rows 1..12 dated the 15th of each month of
// 1990, topic 1 in the first half of the year and 2 in the second.
std::string HalfYearSheet(const TempDir& dir) {
    WorksheetWriter w;
    w.Begin().Range(4, 12);
    const char* headers[] = {"topic", "variable", "date", "value", "n"};
    for (int c = 0; c < 5; ++c) w.Label(c, 0, headers[c]);
    for (int r = 1; r <= 12; ++r) {
        w.Integer(0, r, r <= 6 ? 1 : 2);
        w.Label(1, r, r % 2 ? "odd" : "even");
        w.Number(2, r, SerialFromDate(1990, r, 15));
        w.Number(3, r, 40.0 + r);
        w.Integer(4, r, 500);
    }
    return dir.Write("halves.wk1", w.End().Bytes());
}

// The selection pressed after "Select": the panel's fields move to the records kept.
TEST_F(WindowInputTest, WorksheetSelectionAfterSelectMovesThePanelFields) {
    TempDir dir;
    const std::string path = HalfYearSheet(dir);
    ASSERT_TRUE(Load(path, kWorksheet, "halves"));
    EXPECT_EQ(form->windowTitle().toStdString(), "12 Cases read from file: " + path);
    StartupWaitsForTheAggregation();

    Click("optMonthly");
    Click("cmdAggOK");
    EXPECT_TRUE(Shown("cmdQuery"));  // the selection can still come before "OK"
    EXPECT_EQ(Get<QLineEdit>("txtBeginPeriod")->text(), "1");
    EXPECT_EQ(Get<QLineEdit>("txtEndPeriod")->text(), "12");

    modals.answers.push_back("Topic=2");
    Click("cmdQuery");
    EXPECT_FALSE(Shown("cmdQuery"));
    EXPECT_TRUE(modals.messages.empty());
    EXPECT_EQ(form->windowTitle(), "6 records after query");
    EXPECT_EQ(Get<QLineEdit>("txtBeginYear")->text(), "1990");
    EXPECT_EQ(Get<QLineEdit>("txtBeginPeriod")->text(), "7");
    EXPECT_EQ(Get<QLineEdit>("txtEndYear")->text(), "1990");
    EXPECT_EQ(Get<QLineEdit>("txtEndPeriod")->text(), "12");
    EXPECT_EQ(form->State().Settings.BeginPeriod, 7);
    EXPECT_EQ(form->State().Obs.NumRecords, 6);
    EXPECT_TRUE(quits.empty());
}

// "Query Subtopics" before "Select", then the run: the same output files as serix-batch --query.
// A condition without a comparison is reported and the run goes on with every record.
TEST_F(WindowInputTest, SelectionThenRunMatchesTheBatchRunByteForByte) {
    const StataData data = TopicPoll();
    const double cut = StataDay(1994, 7, 1);  // the last record kept is of May 1994
    const std::string condition = "topic=1 and date<" + std::to_string(static_cast<int>(cut));
    struct Case {
        std::string condition;
        std::string caption;
        std::vector<std::string> messages;
        const char *endYear, *endQuarter;
    } cases[] = {
        {condition, std::to_string(Kept(data, 1.0, cut)) + " records after query", {}, "1994", "2"},
        {"topic", "Serix", {"Condition not found"}, "1997", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        modals = ScriptedModals();
        quits.clear();
        TempDir dir;
        const std::string input = WriteStata(dir, "topics.dta", data);
        ASSERT_TRUE(Load(input, kStata, "topics"));
        EXPECT_EQ(form->windowTitle(), "Serix");
        StartupWaitsForTheAggregation();

        modals.answers.push_back(c.condition);
        Click("cmdQuery");
        ASSERT_EQ(modals.asked.size(), 2u);
        const AskedText& asked = modals.asked[1];
        EXPECT_EQ(asked.title, "Serix");
        EXPECT_EQ(asked.defaultAnswer, "");
        EXPECT_EQ(asked.prompt.rfind("Column Names:\r\n     varname\r\n     topic\r\n     date\r\n     value\r\n"
                                     "     n\r\n\r\nCase Selection:\r\n",
                                     0),
                  0u)
            << asked.prompt;
        EXPECT_TRUE(asked.prompt.ends_with("\r\nSpecify a condition for selection")) << asked.prompt;
        EXPECT_FALSE(Shown("cmdQuery"));
        std::vector<std::string> shown;
        for (const ShownMessage& m : modals.messages) shown.push_back(m.text);
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(form->windowTitle().toStdString(), c.caption);
        EXPECT_TRUE(quits.empty());

        Click("optQuarterly");
        Click("cmdAggOK");
        EXPECT_EQ(Get<QLineEdit>("txtBeginYear")->text(), "1990");
        EXPECT_EQ(Get<QLineEdit>("txtBeginPeriod")->text(), "1");
        EXPECT_EQ(Get<QLineEdit>("txtEndYear")->text(), c.endYear);
        EXPECT_EQ(Get<QLineEdit>("txtEndPeriod")->text(), c.endQuarter);

        FreshProcessGenerator();
        Click("cmdOptionsOK");
        ASSERT_EQ(Caption(Get<QAbstractButton>("cmdCancel")->text()), "OK");
        Click("cmdCancel");
        EXPECT_EQ(quits, std::vector<int>({0}));

        const std::string windowLog = ReadFile(dir.File("topics.log"));
        const std::string windowPrn = ReadFile(dir.File("topics.Prn"));
        ASSERT_NE(windowLog.find("Weighted Average Metric"), std::string::npos);
        EXPECT_EQ(windowLog.find("Query Specification: TOPIC=1") != std::string::npos, c.messages.empty());
        std::filesystem::remove(dir.File("topics.log"));
        std::filesystem::remove(dir.File("topics.Prn"));
        const CommandResult batch = RunBatchExe(
            {"--aggregation", "quarterly", "--query", c.condition, "--root", "topics", "--quiet", input});
        if (!c.messages.empty()) {
            // Where the window shows the message and goes on, serix-batch, whose message nobody
            // watches, ends before writing a report that would pass for the selection's.
            EXPECT_EQ(batch.exitCode, 1);
            EXPECT_NE(batch.err.find("Condition not found"), std::string::npos) << batch.err;
            EXPECT_FALSE(std::filesystem::exists(dir.File("topics.log")));
            continue;
        }
        ASSERT_EQ(batch.exitCode, 0) << batch.err;
        EXPECT_EQ(windowLog, ReadFile(dir.File("topics.log")));
        EXPECT_EQ(windowPrn, ReadFile(dir.File("topics.Prn")));
    }
}

// A CSV file with named columns, chosen by its own file type: the same start-up, selection and
// report as serix-batch --kind csv.
TEST_F(WindowInputTest, CsvWithNamedColumnsSelectsAndRunsAsTheBatchRun) {
    TempDir dir;
    const std::string input = dir.Write("topics.csv", CsvTextOf(TopicPoll()));
    ASSERT_TRUE(Load(input, kFileCsv, "topics"));
    StartupWaitsForTheAggregation();
    modals.answers.push_back("topic=1");
    Click("cmdQuery");
    EXPECT_EQ(form->windowTitle().toStdString(), std::to_string(Kept(TopicPoll(), 1.0, 1e9)) + " records after query");
    Click("optQuarterly");
    Click("cmdAggOK");
    FreshProcessGenerator();
    Click("cmdOptionsOK");
    ASSERT_EQ(Caption(Get<QAbstractButton>("cmdCancel")->text()), "OK");
    Click("cmdCancel");
    const std::string windowLog = ReadFile(dir.File("topics.log"));
    ASSERT_NE(windowLog.find("Query Specification: TOPIC=1"), std::string::npos);
    const std::string windowPrn = ReadFile(dir.File("topics.Prn"));
    const CommandResult batch = RunBatchExe(
        {"--kind", "csv", "--aggregation", "quarterly", "--query", "topic=1", "--root", "batch", "--quiet", input});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_EQ(windowLog, ReadFile(dir.File("batch.log")));
    EXPECT_EQ(windowPrn, ReadFile(dir.File("batch.Prn")));
}

TEST_F(WindowInputTest, SelectionKeepingNothingEndsTheProgram) {
    TempDir dir;
    ASSERT_TRUE(Load(WriteStata(dir, "topics.dta", TopicPoll()), kStata, "topics"));
    modals.answers.push_back("topic=3");
    Click("cmdQuery");
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].text, "No cases remaining after selection, execution aborting");
    EXPECT_EQ(quits, std::vector<int>({1}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(std::filesystem::exists(dir.File("topics.log")));
}

}  // namespace
}  // namespace serix::testing
