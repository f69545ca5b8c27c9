// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/query_subtopics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/letter_case.h"
#include "query/select_records.h"
#include "query/unknown_column_note.h"
#include "setup/startup.h"
#include "support/failure_of.h"
#include "support/scripted_dialogs.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;

// Drives the case selection from the typed condition to the compacted observation table and checks
// what it keeps, reports and refuses. SelectionRun holds a table whose records carry their own
// number in name, date, value and cases, so a test can tell which records survived and whether
// their fields moved together. Select parses the answer, fills the column values from memory and
// applies the selection, while Query and RunCaseSelection go through the prompt, whose answer must
// be queued in ui.answers first. The remaining tests call the parser and the spelling suggestions
// directly. Applying a selection shrinks the table in place, so table-driven cases build a new run
// each time.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An observation table as a reader leaves it, and the file's columns with their values per
// record, from which Select fills QueryValues as the second read of the file would.
class SelectionRun {
public:
    // The run state holds a pointer to the sibling member ui, so a copied or moved SelectionRun
    // would still point at the dialogs of the object it came from. Build one in place.
    SelectionRun() { st.UI = &ui; }

    // Loads the records and derives each reading from its record number r, counted from 1: name
    // "item" and r, date 36526 + 10r, value 50 + r, cases 100 + r. Record 3 is therefore item3,
    // 36556, 53 and 103. firstColumn is the number given to the first column, 0 or 1 in these
    // tests.
    void Table(const std::vector<std::string>& columnNames, int firstColumn, std::vector<std::vector<float>> rows) {
        rows_ = std::move(rows);
        const int n = static_cast<int>(rows_.size());
        ObservationTable& obs = st.Obs;
        obs.ObsName.Redim(n);
        obs.ObsDate.Redim(n);
        obs.ObsValue.Redim(n);
        obs.ObsCases.Redim(n);
        for (int r = 1; r <= n; ++r) {
            obs.ObsName.Set(r, "item" + std::to_string(r));
            // Whole numbers of this size are exact in a float, so the tests can compare dates with
            // EXPECT_EQ.
            obs.ObsDate(r) = static_cast<float>(36526 + 10 * r);
            obs.ObsValue(r) = static_cast<float>(50 + r);
            obs.ObsCases(r) = 100 + r;
        }
        obs.NumRecords = n;
        st.Columns.NumColumns = static_cast<int>(columnNames.size());
        st.Columns.FirstColumn = firstColumn;
        st.Columns.ColumnNames = columnNames;
        // The range starts out as the dates of the first and last record, 36536 to 36586 for six
        // records, which is the baseline for tests that expect it to be kept.
        st.Settings.BeginDate = 36526 + 10;
        st.Settings.EndDate = 36526 + 10 * n;
    }

    // Runs the selection without prompt or file. The assertion leaves this method alone when
    // parsing gives nothing, so the calling test continues and its later checks fail as well.
    void Select(const std::string& answer) {
        std::optional<CaseSelection> sel = ParseSelection(st, answer, st.Columns);
        ASSERT_TRUE(sel) << answer;
        // Must come before the values are sized and filled, because it decides which column each
        // slot stands for.
        AssignQueryColumns(st.Query, *sel);
        // Taken before the selection is applied, since that lowers NumRecords.
        const int n = st.Obs.NumRecords;
        const Vec1<int>& columns = st.Query.QueryColumns;
        st.Query.QueryValues.Redim(n, columns.Size());
        // QueryColumns holds column numbers that start at FirstColumn, while rows_ is indexed from
        // 0. With FirstColumn 1, column 5 is read from index 4; with FirstColumn 0, column 1 is
        // read from index 1.
        for (int slot = 1; slot <= columns.Size(); ++slot)
            for (int r = 1; r <= n; ++r)
                st.Query.QueryValues(r, slot) = rows_[r - 1][columns(slot) - st.Columns.FirstColumn];
        ApplySelection(st, *sel, n);
    }

    // The records kept, by their number before the selection.
    std::vector<int> Kept() const {
        std::vector<int> kept;
        // Skips the four letters of "item", so "item12" gives 12. Names travel with their records,
        // which makes this the number from before the selection.
        for (int k = 1; k <= st.Obs.NumRecords; ++k) kept.push_back(std::stoi(st.Obs.ObsName(k).substr(4)));
        return kept;
    }

    // Takes the path through the prompt, which consumes an answer from ui.answers. Unlike Select
    // it does not supply values from rows_, so the conditions used with it either name no column
    // of the table or fail before any value is needed.
    void Query() { QuerySubtopics(st, st.Obs.NumRecords, st.Columns.NumColumns); }
    Failure QueryFailure() { return testing::FailureOf([&] { Query(); }); }

    // Declared before st so that it is constructed first and destroyed last; st.UI points to it.
    ScriptedDialogs ui;
    RunState st;

private:
    // One inner vector per record in the original order, with its values in column order.
    std::vector<std::vector<float>> rows_;
};

// Stata-numbered columns Topic, SubTopic, a, b, c.
const std::vector<std::vector<float>> kSurvey = {
    {1, 0, 1, 2, 0},     // 1
    {1, 3, 1, 0, 3},     // 2
    {2, 2, 0, 2, 3},     // 3
    {10, 1, 1, 0, 0},    // 4
    {9.5f, 2, 1, 2, 3},  // 5
    {1, 2, 0, 0, 0},     // 6
};
// The order matches the values in kSurvey, and the tests number these columns from 1, so Topic is
// column 1 and c is column 5.
const std::vector<std::string> kSurveyColumns = {"Topic", "SubTopic", "a", "b", "c"};

// Each condition is checked against the same six records. For "topic=1 and subtopic<3", records 1,
// 2 and 6 have topic 1, and record 2 falls out because its subtopic is 3.
TEST(Selection, KeepsTheRecordsThatSatisfyTheCondition) {
    struct Case {
        const char* condition;
        std::vector<int> kept;
    } cases[] = {
        {"topic<10", {1, 2, 3, 5, 6}},  // topic 10 is dropped
        {"Topic<10", {1, 2, 3, 5, 6}},
        {"TOPIC<10", {1, 2, 3, 5, 6}},
        {"topic=1 and subtopic<3", {1, 6}},
        {"topic=1 or topic=2", {1, 2, 3, 6}},
        // a=1 and (b=2 or c=3); the other grouping would also keep record 3.
        {"a=1 and b=2 or c=3", {1, 2, 5}},
        {"(a=1 and b=2) or c=3", {1, 2, 3, 5}},
        {"topic>1 and topic<5", {3}},
        {"topic<>1", {3, 4, 5}},
        {"topic>=9.5", {4, 5}},
        {"subtopic<=1", {1, 4}},
        {"zzz=0", {1, 2, 3, 4, 5, 6}},  // no such column: compares 0
        {"zzz=0 and b=2", {1, 3, 5}},
    };
    for (const Case& c : cases) {
        // A fresh table for each condition, as the previous selection has already removed records
        // from its own.
        SelectionRun run;
        run.Table(kSurveyColumns, 1, kSurvey);
        run.Select(c.condition);
        EXPECT_EQ(run.Kept(), c.kept) << c.condition;
        EXPECT_EQ(run.st.Obs.NumRecords, static_cast<int>(c.kept.size())) << c.condition;
    }
}

// The condition is typed with blanks at both ends; the report shows it trimmed and in capitals.
TEST(Selection, ReportCaptionAndDateRangeFollowTheRecordsKept) {
    SelectionRun run;
    run.Table(kSurveyColumns, 1, kSurvey);
    run.Select("  topic=1 and subtopic<3 ");
    EXPECT_EQ(run.Kept(), (std::vector<int>{1, 6}));
    ASSERT_FALSE(run.ui.captions.empty());
    // Looks at the last caption, so others may have been shown before it.
    EXPECT_EQ(run.ui.captions.back(), "2 records after query");
    EXPECT_EQ(run.st.Query.QueryReport, "\r\nQuery Specification: TOPIC=1 AND SUBTOPIC<3\r\n2 records after query");
    EXPECT_EQ(run.st.Settings.BeginDate, 36526 + 10);
    // Records 1 and 6 are the first and last of the table, so the range of the kept records is
    // again 36536 to 36586.
    EXPECT_EQ(run.st.Settings.EndDate, 36526 + 60);
    // Each column is read once, however many comparisons name it.
    run.Select("topic>0 and topic<2 and subtopic>=0");
    // Three comparisons name two different columns, topic twice and subtopic once, which gives two
    // slots.
    EXPECT_EQ(run.st.Query.QueryColumns.Size(), 2);
}

// A plain C++ != is true for NaN, so "<>" needs its own handling or a record without a topic would
// count as different from 7.
TEST(Selection, MissingValueSatisfiesNoComparison) {
    SelectionRun run;
    run.Table({"topic", "subtopic"}, 0, {{1, 2}, {kNaN, 2}, {3, kNaN}, {kNaN, 5}});
    run.Select("topic<>7 or subtopic=2");
    // Record 2 has no topic but is kept by subtopic=2, and record 3 is kept by topic<>7 despite
    // its missing subtopic. Record 4 fails both: its topic is missing and its subtopic is 5.
    EXPECT_EQ(run.Kept(), (std::vector<int>{1, 2, 3}));

    SelectionCondition c;
    // The condition's own Operator field is the loop counter, so every operator code from 1 up is
    // tried against a missing value.
    for (c.Operator = 1; c.Operator <= kNumComparisonOperators; ++c.Operator)
        EXPECT_FALSE(ConditionHolds(c, kNaN)) << ComparisonOperators[c.Operator];
}

// Kept records move down over dropped ones. Every field is compared afterwards, so a field left
// behind or shifted by one shows up as the wrong record number.
TEST(Selection, CompactionKeepsOrderAndMovesMissingReadingsWithTheirRecord) {
    SelectionRun run;
    std::vector<std::vector<float>> rows;
    // The topic runs 1, 2, 3, 4, 0 and repeats, so "topic<2" keeps records 1, 5, 6, 10, 11 and so
    // on: two of every five, 40 in all.
    for (int r = 1; r <= 100; ++r) rows.push_back({static_cast<float>(r % 5)});
    run.Table({"topic"}, 1, rows);
    run.st.Obs.ObsValue(6) = kNaN;  // kept, as the third
    // NaN equals nothing, so the date checks below would fail if this one turned up in a kept
    // record.
    run.st.Obs.ObsDate(2) = kNaN;   // dropped
    run.Select("topic<2");

    ASSERT_EQ(run.st.Obs.NumRecords, 40);
    std::vector<int> expected;
    for (int r = 1; r <= 100; ++r)
        if (r % 5 < 2) expected.push_back(r);
    EXPECT_EQ(run.Kept(), expected);
    for (int k = 1; k <= 40; ++k) {
        const int r = expected[k - 1];
        EXPECT_EQ(run.st.Obs.ObsDate(k), static_cast<float>(36526 + 10 * r));
        EXPECT_EQ(run.st.Obs.ObsCases(k), 100 + r);
        // The missing value has to be tested with isnan, because EXPECT_EQ on NaN fails even when
        // both sides are NaN.
        if (r == 6)
            EXPECT_TRUE(std::isnan(run.st.Obs.ObsValue(k)));
        else
            EXPECT_EQ(run.st.Obs.ObsValue(k), static_cast<float>(50 + r));
    }
    EXPECT_EQ(run.st.Obs.ObsValue.Size(), 100);  // the columns keep their size
    EXPECT_EQ(run.st.Settings.BeginDate, 36526 + 10);
    // Record 100 has topic 0 and is kept, so the range still ends at its date, 37526.
    EXPECT_EQ(run.st.Settings.EndDate, 36526 + 1000);
}

TEST(ParseCondition, OperatorColumnAndNumber) {
    InputColumns columns;
    // Numbered from 1, so Topic is column 1, TOPIC is 2 and subtopic is 3. The first two differ in
    // letter case alone, which makes the name topic ambiguous on purpose.
    columns.NumColumns = 3;
    columns.FirstColumn = 1;
    columns.ColumnNames = {"Topic", "TOPIC", "subtopic"};
    // The operator codes are 1 to 3 for <>, <= and >=, and 4 to 6 for =, < and >. A two-character
    // operator has to be recognized whole: taking "=" alone in "topic<=10" would leave the name
    // "topic<".
    struct Case {
        const char* token;
        const char* name;
        int op;
        float number;
        std::optional<int> column;
    } cases[] = {
        {"topic<>3", "topic", 1, 3, 1},   // the first column of that name
        {"topic<=10", "topic", 2, 10, 1},
        {"subtopic>=1.5", "subtopic", 3, 1.5f, 3},
        {"subtopic=0", "subtopic", 4, 0, 3},
        {"topic<10", "topic", 5, 10, 1},
        {"topic>.5", "topic", 6, 0.5f, 1},
        {"zzz=1", "zzz", 4, 1, std::nullopt},
        {"=7", "", 4, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<SelectionCondition> p = ParseCondition(c.token, 4, columns);
        ASSERT_TRUE(p) << c.token;
        // The position passed in comes back unchanged in the condition.
        EXPECT_EQ(p->Position, 4);
        EXPECT_EQ(p->ColumnName, c.name) << c.token;
        EXPECT_EQ(p->Operator, c.op) << c.token;
        EXPECT_EQ(p->Number, c.number) << c.token;
        EXPECT_EQ(p->ConditionColumn, c.column) << c.token;
    }
    // A token without a comparison gives an empty result, which the caller can act on; it does not
    // raise a failure.
    EXPECT_FALSE(ParseCondition("topic", 1, columns));
    EXPECT_FALSE(ParseCondition("(", 1, columns));

    // With an operator present, everything after it must be a number, otherwise a failure is
    // raised. In "topic<>=1" the operator is <>, which leaves "=1"; in "topic=1and" the trailing
    // letters spoil the number.
    for (const char* unreadable : {"topic=abc", "topic=", "topic<>=1", "5<topic", "topic=1and"}) {
        const Failure f = testing::FailureOf([&] { ParseCondition(unreadable, 1, columns); }, unreadable);
        // The blank after the condition makes sure the message quotes the token to its end and not
        // just a longer text that begins with it.
        EXPECT_NE(f.Text().find(std::string("the condition ") + unreadable + " "), std::string::npos) << f.Text();
    }
}

TEST(Selection, PromptListsTheColumnsInFileOrder) {
    SelectionRun run;
    // The third column has no name; the prompt still gives it a line, consisting of the indent
    // alone.
    run.Table({"variable", "date", "", "topic"}, 0, {{0, 0, 0, 1}});
    // Names no column and compares 0 with 0, so the single record stays and no column values are
    // needed.
    run.ui.answers.push_back("zzz=0");
    run.Query();
    // An assertion, because the lines below index the first prompt.
    ASSERT_EQ(run.ui.asked.size(), 1u);
    EXPECT_EQ(run.ui.asked[0].title, "Serix");
    EXPECT_EQ(run.ui.asked[0].defaultAnswer, "");
    EXPECT_EQ(run.ui.asked[0].prompt,
              "Column Names:\r\n"
              "     variable\r\n"
              "     date\r\n"
              "     \r\n"
              "     topic\r\n"
              "\r\n"
              "Case Selection:\r\n"
              "Enter a selection criterion of the form\r\n"
              "VARNAME OPERATOR VALUE,\r\n"
              "where (1) VARNAME is one of the column names above,\r\n"
              "(2) OPERATOR is one these 6:\r\n"
              "<, >, <=, >=, =, or <>\r\n"
              "(3) VALUE is a number.\r\n"
              "\r\n"
              "Example: topic<10\r\n"
              "\r\n"
              "Conditions may also be joined with the boolean operators  AND  and OR as in:\r\n"
              "topic=1 and subtopic<3\r\n"
              "\r\n"
              "Specifications are not case sensitive.\r\n"
              "\r\n"
              "Specify a condition for selection");
    EXPECT_EQ(run.st.Obs.NumRecords, 1);
    EXPECT_EQ(run.ui.captions.back(), "1 records after query");
}

TEST(Selection, NoRecordKeptEndsTheRun) {
    SelectionRun run;
    run.Table(kSurveyColumns, 1, kSurvey);
    // An unknown name compares 0, and 0=1 fails in every record, so nothing is left.
    run.ui.answers.push_back("zzz=1");
    const Failure f = run.QueryFailure();
    EXPECT_EQ(f.Title(), "Serix");
    EXPECT_EQ(f.Text(), "No cases remaining after selection, execution aborting");
}

// "topic=1" keeps records 1 and 3. Record 1 lacks its date and record 3 its value, so neither is a
// complete reading; record 2 has both but is dropped.
TEST(Selection, RecordsKeptWithoutAReadingEndTheRun) {
    SelectionRun run;
    run.Table({"topic"}, 1, {{1}, {2}, {1}});
    run.st.Obs.ObsDate(1) = kNaN;
    run.st.Obs.ObsValue(3) = kNaN;
    const Failure f = testing::FailureOf([&] { run.Select("topic=1"); });
    EXPECT_EQ(f.Text(), "None of the 2 records kept by the selection {TOPIC=1} has both a date and a value.");
}

// A name that no column has compares 0 (the selection stays as typed), and a note names it with
// the columns it may have meant, closest spelling first.
TEST(Selection, ANameThatIsNoColumnIsNotedWithTheColumnsItMayHaveMeant) {
    // Topic and Topics lie one letter apart, so the order of the suggestions can be checked as
    // well as their presence.
    const std::vector<std::string> columns = {"Topic", "SubTopic", "Mode", "Topics"};
    const std::vector<std::vector<float>> rows = {{1, 0, 1, 1}, {2, 1, 2, 1}, {1, 1, 2, 0}};
    struct Case {
        const char* condition;
        std::vector<int> kept;
        std::vector<std::string> notes;  // what each note says after "... in every record."
    } cases[] = {
        {"topic=1", {1, 3}, {}},
        {"topik=0", {1, 2, 3}, {" Columns it may have meant, closest first: Topic."}},
        // One swap from Topics, a swap and a drop from Topic.
        {"topcis=0 and mode=2", {2, 3}, {" Columns it may have meant, closest first: Topics, Topic."}},
        {"topik=0 or topik=1 or zzz=0", {1, 2, 3},
         {" Columns it may have meant, closest first: Topic.", " No column of the file is spelled like it."}},
    };
    for (const Case& c : cases) {
        SelectionRun run;
        run.Table(columns, 1, rows);
        run.st.Settings.InputPath = "poll.dta";
        run.Select(c.condition);
        EXPECT_EQ(run.Kept(), c.kept) << c.condition;
        // One note per unknown name, not per comparison: the last case names topik twice and zzz
        // once and expects two notes. It is an assertion because the loop indexes Notes by the
        // expected count.
        ASSERT_EQ(run.st.Notes.size(), c.notes.size()) << c.condition;
        for (std::size_t k = 0; k < c.notes.size(); ++k) {
            const Note& n = run.st.Notes[k];
            EXPECT_EQ(n.Kind, NoteKind::UnknownQueryColumn);
            const std::string& text = n.Text;
            EXPECT_NE(text.find("which is no column of poll.dta: it compares 0 in every record." + c.notes[k]),
                      std::string::npos)
                << text;
        }
    }
    // Here the selection fails, since 0=1 keeps nothing. The note is therefore looked for in what
    // the dialogs displayed, not in st.Notes.
    SelectionRun run;
    run.Table(columns, 1, rows);
    run.ui.answers.push_back("topik=1");
    const Failure f = run.QueryFailure();
    EXPECT_EQ(f.Text(), "No cases remaining after selection, execution aborting");
    // Shown before the run ends, naming the condition as typed.
    ASSERT_EQ(run.ui.notes.size(), 1u);
    // Searching backwards from position 0 can match nowhere but at the start, so this tests the
    // beginning of the text.
    EXPECT_EQ(run.ui.notes[0].Text.rfind("The condition topik=1 names \"topik\", which is no column of ", 0), 0u)
        << run.ui.notes[0].Text;
}

// Four letters allow one edit and an empty name allows none. For WAVE the exact match comes first,
// then the names one edit away in column order; wafe is also one edit away but would be the sixth.
TEST(ColumnsSpelledLike, AnEditPerThreeLettersClosestFirstAtMostFive) {
    InputColumns cols;
    cols.ColumnNames = {"wave", "WAVES", "weave", "save", "wav", "aw", "wafe", "region"};
    cols.NumColumns = static_cast<int>(cols.ColumnNames.size());
    struct Case {
        const char* name;
        std::vector<std::string> like;
    } cases[] = {
        {"WAVE", {"wave", "WAVES", "weave", "save", "wav"}},  // distance 0 then 1, five at most
        {"wvae", {"wave"}},                                   // a swap is one edit
        {"regoin", {"region"}},
        {"rgn", {}},  // three edits from region: too far for three letters
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ColumnsSpelledLike(c.name, cols), c.like) << c.name;
}

// "Condition not found" ends the selection alone: the run goes on with every record, and the
// report keeps what the comparisons read before it gave it.
TEST(Selection, ConditionNotFoundLeavesTheRecords) {
    // Two terms here and nine added below make eleven, one more than can be joined. The second
    // term, the bare "topic", is the one without a comparison.
    std::string eleven = "topic<10 and topic";
    for (int i = 3; i <= 11; ++i) eleven += " and zzz=0";
    struct Case {
        std::string answer;
        std::string report;
    } cases[] = {
        {"topic", ""},
        // The unmatched "(" comes after the comparison, which has been read.
        {"(topic<10", "\r\nQuery Specification: (TOPIC<10"},
        // The comparisons are read in order: the second ends the selection before the limit of
        // ten is reached.
        {eleven, "\r\nQuery Specification: " + UpperCase(eleven)},
    };
    for (const Case& c : cases) {
        SelectionRun run;
        run.Table(kSurveyColumns, 1, kSurvey);
        run.ui.answers.push_back(c.answer);
        // Calls the outer step instead of Query, because the message is shown and the run goes on
        // from there.
        RunCaseSelection(run.st);
        ASSERT_EQ(run.ui.messages.size(), 1u) << c.answer;
        EXPECT_EQ(run.ui.messages[0].title, "Serix");
        EXPECT_EQ(run.ui.messages[0].text, "Condition not found");
        // The selection counts as done although no record was dropped, which is the flag the log
        // header needs before it prints the report.
        EXPECT_TRUE(run.st.Query.QueryDone);
        EXPECT_EQ(run.st.Query.QueryReport, c.report) << c.answer;
        EXPECT_EQ(run.Kept(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << c.answer;
        // The count after the query is announced when a selection has been applied, and none was.
        EXPECT_TRUE(run.ui.captions.empty());
        EXPECT_EQ(run.st.Settings.EndDate, 36526 + 60);
        EXPECT_EQ(run.st.Settings.EndYear, 2000);  // BeginEnd has run
    }
}

// For a front end without anyone to see the message (serix-batch), the same conditions end the
// run, naming the token, instead of leaving every record selected.
TEST(Selection, StrictQueryEndsTheRunWhereTheConditionIsNotFound) {
    // The texts may be just the start of the message; the check below compares them as a prefix.
    const struct Case {
        const char* answer;
        const char* text;
    } cases[] = {
        {"(topic=1", "Condition not found: \"(\" in the selection {(TOPIC=1} has no comparison (<>, <=, >=, =, < or "
                     ">), so the selection cannot be applied."},
        {"topic<10 and subtopic", "Condition not found: \"subtopic\" in the selection {TOPIC<10 AND SUBTOPIC}"},
    };
    for (const Case& c : cases) {
        SelectionRun run;
        run.Table(kSurveyColumns, 1, kSurvey);
        // The one setting that differs from the test above; it turns the message into a failure.
        run.st.Query.StrictQuery = true;
        run.ui.answers.push_back(c.answer);
        const Failure f = testing::FailureOf([&] { RunCaseSelection(run.st); }, c.answer);
        EXPECT_EQ(f.Title(), "Serix");
        EXPECT_EQ(f.Text().rfind(c.text, 0), 0u) << f.Text();
        EXPECT_TRUE(run.ui.messages.empty());
        // The failure comes before any record is moved.
        EXPECT_EQ(run.Kept(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
}

TEST(Selection, UnusableConditionsEndTheRunNamingWhatIsWrong) {
    // One comparison here and nine added below make ten, the most that can be joined; the failing
    // case appends an eleventh.
    std::string ten = "zzz=0";
    for (int i = 2; i <= 10; ++i) ten += " and zzz=0";
    struct Case {
        std::optional<std::string> answer;  // nullopt: the prompt is cancelled
        const char* title;
        const char* text;
    } cases[] = {
        {std::nullopt, "Expression Evaluation in ReversePolish",
         "The expression {} cannot be evaluated.  Results will not be reliable."},
        {"", "Expression Evaluation in ReversePolish",
         "The expression {} cannot be evaluated.  Results will not be reliable."},
        {"& topic<10", "Expression Evaluation in ReversePolish",
         "The expression {&topic<10} cannot be evaluated.  Results will not be reliable."},
        {"(topic<10)(a=1)", "Expression Evaluation in ReversePolish",
         "The expression {(topic<10)(a=1)} cannot be evaluated.  Results will not be reliable."},
        {ten + " and zzz=0", "Serix", "joins 11 conditions; at most 10 can be joined."},
        {"topic=abc", "Serix", "Type mismatch: the condition topic=abc compares with \"abc\", which is not a number"},
        {"topic=1 and subtopic=", "Serix", "the condition subtopic= compares with \"\""},
    };
    for (const Case& c : cases) {
        SelectionRun run;
        run.Table(kSurveyColumns, 1, kSurvey);
        // An answer of nullopt stands for a cancelled prompt and leads to the same failure as an
        // empty one.
        run.ui.answers.push_back(c.answer);
        const Failure f = run.QueryFailure();
        EXPECT_EQ(f.Title(), c.title) << c.answer.value_or("(cancelled)");
        // Searches inside the message, since several of the expected texts are fragments of it.
        EXPECT_NE(f.Text().find(c.text), std::string::npos) << f.Text();
        // A refused condition leaves all six records in the table.
        EXPECT_EQ(run.st.Obs.NumRecords, 6);
    }

    // Ten comparisons are within the limit.
    SelectionRun run;
    run.Table(kSurveyColumns, 1, kSurvey);
    run.ui.answers.push_back(ten);
    run.Query();
    EXPECT_EQ(run.st.Obs.NumRecords, 6);
}

// 40000 records exceed 32767, the largest signed 16-bit number, so a count or index of that width
// would overflow. Odd records have topic 1, giving 20000 kept, the last of them number 39999.
TEST(Selection, RecordsPastSixteenBitsAreSelected) {
    SelectionRun run;
    std::vector<std::vector<float>> rows;
    for (int r = 1; r <= 40000; ++r) rows.push_back({static_cast<float>(r % 2)});
    run.Table({"topic"}, 1, rows);
    run.Select("TOPIC=1");
    ASSERT_EQ(run.st.Obs.NumRecords, 20000);
    EXPECT_EQ(run.Kept().front(), 1);
    EXPECT_EQ(run.Kept().back(), 39999);
}

}  // namespace
}  // namespace serix
