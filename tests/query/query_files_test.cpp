// SPDX-License-Identifier: GPL-3.0-or-later
// The case selection on Stata data sets and worksheets: the file is read, a condition typed, its
// columns read again, and the observation table compacted; serix-batch --query logs the selection.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <variant>
#include <string>
#include <vector>

#include "platform/day_serial.h"
#include "platform/failure.h"
#include "setup/startup.h"
#include "support/example_rows.h"
#include "support/failure_of.h"
#include "support/run_command.h"
#include "support/scripted_dialogs.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"
#include "support/worksheet_writer.h"

namespace serix::testing {
namespace {

// Stata date of 1 January of year 1990 + i.
double StataDate(int i) { return SerialFromDate(1990 + i, 1, 1) - 21916.0; }

// Records r1..r8; subtopic comes before Topic in the variable order, label is a string.
StataData SurveyData() {
    StataData d;
    d.release = 118;
    d.variables = {{"varname", StataKind::Str, 8}, {"subtopic", StataKind::Byte}, {"date", StataKind::Long},
                   {"Topic", StataKind::Double},   {"value", StataKind::Float},   {"n", StataKind::Int},
                   {"label", StataKind::Str, 6}};
    const StataCell topic[] = {1.0, 1.0, 2.0, 10.0, 2.0, StataMissing{}, 9.5, 1.0};
    const double subtopic[] = {0, 3, 2, 1, 0, 2, 1, 2};
    for (int i = 0; i < 8; ++i)
        d.rows.push_back({"r" + std::to_string(i + 1), subtopic[i], StataDate(i), topic[i], 40.0 + i, 100.0,
                          std::string("x")});
    return d;
}

// What a window user does: load the file, answer the root prompt, press "Query Subtopics".
struct Selected {
    ScriptedDialogs ui;
    RunState st;

    Selected(const std::string& path, int kind, const std::string& condition) {
        st.UI = &ui;
        ui.answers.push_back("out");
        LoadInput(st, path, kind);
        ui.answers.push_back(condition);
        RunCaseSelection(st);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int k = 1; k <= st.Obs.NumRecords; ++k) names.push_back(st.Obs.ObsName(k));
        return names;
    }
};

std::vector<std::string> Records(std::initializer_list<int> numbers) {
    std::vector<std::string> names;
    for (int r : numbers) names.push_back("r" + std::to_string(r));
    return names;
}

TEST(QueryStata, KeepsTheRecordsThatSatisfyTheCondition) {
    TempDir dir;
    const std::string path = WriteStata(dir, "survey.dta", SurveyData());
    struct Case {
        const char* condition;
        std::vector<std::string> kept;
    } cases[] = {
        {"topic<10", Records({1, 2, 3, 5, 7, 8})},  // topic 10 and the missing topic are dropped
        {"TOPIC<10", Records({1, 2, 3, 5, 7, 8})},
        {"Topic<10", Records({1, 2, 3, 5, 7, 8})},
        {"topic=1 and subtopic<3", Records({1, 8})},
        {"topic=1 or topic=2", Records({1, 2, 3, 5, 8})},
        // topic=1 and (subtopic=2 or subtopic=0); the other grouping would also keep r5.
        {"topic=1 and subtopic=2 or subtopic=0", Records({1, 8})},
        {"(topic=1 and subtopic=2) or subtopic=0", Records({1, 5, 8})},
        {"topic<>1", Records({3, 4, 5, 7})},  // a missing topic satisfies no comparison
        {"subtopic=2 and topic>1", Records({3})},
        {"topic>1 and topic<5", Records({3, 5})},
        {"zzz=0", Records({1, 2, 3, 4, 5, 6, 7, 8})},
        {"label=0", Records({1, 2, 3, 4, 5, 6, 7, 8})},  // a string compares 0
        {"label<>0 or subtopic=3", Records({2})},
    };
    for (const Case& c : cases) {
        Selected s(path, kFileStata, c.condition);
        EXPECT_EQ(s.Names(), c.kept) << c.condition;
        EXPECT_TRUE(s.ui.messages.empty()) << c.condition;
    }

    Selected s(path, kFileStata, "topic=1 and subtopic<3");
    EXPECT_EQ(s.ui.captions.back(), "2 records after query");
    EXPECT_EQ(s.st.Query.QueryReport, "\r\nQuery Specification: TOPIC=1 AND SUBTOPIC<3\r\n2 records after query");
    EXPECT_EQ(s.st.Settings.BeginDate, SerialFromDate(1990, 1, 1));
    EXPECT_EQ(s.st.Settings.EndDate, SerialFromDate(1997, 1, 1));
    EXPECT_EQ(s.st.Settings.EndYear, 1997);  // the panel's fields follow
    EXPECT_EQ(s.st.Obs.ObsValue(2), 47.0f);
}

TEST(QueryStata, NoRecordKeptEndsTheRunAfterTheMessage) {
    TempDir dir;
    const std::string path = WriteStata(dir, "survey.dta", SurveyData());
    const Failure f = FailureOf([&] { Selected s(path, kFileStata, "zzz=1"); });
    EXPECT_EQ(f.Text(), "No cases remaining after selection, execution aborting");
}

// Columns A topic, B variable, C date, D value, E n, F note (labels), G sub; rows 1..100,
// topic = row mod 5 (a formula in row 3), note a label in every row.
std::string SurveySheet(const TempDir& dir) {
    WorksheetWriter w;
    w.Begin().Range(6, 100);
    const char* headers[] = {"topic", "variable", "date", "value", "n", "note", "sub"};
    for (int c = 0; c < 7; ++c) w.Label(c, 0, headers[c]);
    for (int r = 1; r <= 100; ++r) {
        if (r == 3)
            w.Formula(0, r, r % 5);
        else
            w.Integer(0, r, static_cast<std::int16_t>(r % 5));
        w.Label(1, r, "r" + std::to_string(r));
        w.Number(2, r, SerialFromDate(1990, 1, 1) + r);
        w.Number(3, r, 50.0 + r);
        w.Integer(4, r, 100);
        w.Label(5, r, "text");
        w.Integer(6, r, static_cast<std::int16_t>(r % 3));
    }
    w.End();
    return dir.Write("survey.wk1", w.Bytes());
}

TEST(QueryWorksheet, ConditionsOnColumnAAndLabelColumns) {
    TempDir dir;
    const std::string path = SurveySheet(dir);

    // 40 of 100 records, in their former order, with their fields.
    Selected s(path, kFileWorksheet, "topic<2");
    std::vector<std::string> expected;
    for (int r = 1; r <= 100; ++r)
        if (r % 5 < 2) expected.push_back("r" + std::to_string(r));
    EXPECT_EQ(s.Names(), expected);
    ASSERT_EQ(s.st.Obs.NumRecords, 40);
    EXPECT_EQ(s.st.Obs.ObsValue(40), 150.0f);
    EXPECT_EQ(s.st.Settings.BeginDate, SerialFromDate(1990, 1, 1) + 1);
    EXPECT_EQ(s.st.Settings.EndDate, SerialFromDate(1990, 1, 1) + 100);
    EXPECT_EQ(s.ui.captions.back(), "40 records after query");

    struct Case {
        const char* condition;
        int kept;
    } cases[] = {
        {"topic=3", 20},               // row 3 holds a formula
        {"note=0", 100},               // labels compare 0
        {"topic=1 and sub<>0", 13},    // rows 1 mod 5 and not 0 mod 3
        {"TOPIC=4 or Sub=2", 20 + 33 - 6},
    };
    for (const Case& c : cases) {
        Selected t(path, kFileWorksheet, c.condition);
        EXPECT_EQ(t.st.Obs.NumRecords, c.kept) << c.condition;
    }
}

TEST(QueryBatch, LogCarriesTheSelectionAndMatchesTheSelectedRecordsAlone) {
    TempDir dir;
    std::string topicOne;
    const StataData data = ExampleWithTopics(ReadFile(std::string(SERIX_EXAMPLES) + "/approval.txt"), topicOne);
    const std::string stata = WriteStata(dir, "topics.dta", data);
    const std::string ascii = dir.Write("one.txt", topicOne);
    const auto kept = std::count_if(data.rows.begin(), data.rows.end(),
                                    [](const std::vector<StataCell>& row) { return std::get<double>(row[1]) == 1.0; });

    const CommandResult q = RunBatchExe({"--quiet", "--query", "topic=1", stata});
    ASSERT_EQ(q.exitCode, 0) << q.err;
    const CommandResult a = RunBatchExe({"--quiet", ascii});
    ASSERT_EQ(a.exitCode, 0) << a.err;

    // The same report as the selected records alone, with the selection's lines after the first.
    const std::string asciiLog = ReadFile(dir.File("one.log"));
    EXPECT_EQ(ReadFile(dir.File("topics.log")), "Estimation Report for File: " + stata + "\r\n" +
                                                    "\r\n"
                                                    "Query Specification: TOPIC=1\r\n" +
                                                    std::to_string(kept) + " records after query\r\n" +
                                                    asciiLog.substr(asciiLog.find('\n') + 1));
    EXPECT_NE(asciiLog.find(" " + std::to_string(kept) + "  records after date scan\r\n"), std::string::npos);
    EXPECT_EQ(ReadFile(dir.File("topics.Prn")), ReadFile(dir.File("one.Prn")));

    // "Condition not found": the window goes on with every record, but nobody sees the message
    // of a batch run, whose report would then pass for the selection's. It ends before any
    // output file is made.
    for (const char* unreadable : {"topic", "(topic=1"}) {
        const CommandResult nf = RunBatchExe({"--quiet", "--root", "nf", "--query", unreadable, stata});
        EXPECT_EQ(nf.exitCode, 1) << unreadable;
        EXPECT_NE(nf.err.find("serix-batch: Serix: Condition not found: \""), std::string::npos) << nf.err;
        EXPECT_NE(nf.err.find(std::string("{") + (unreadable[0] == '(' ? "(TOPIC=1" : "TOPIC") + "}"),
                  std::string::npos)
            << nf.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("nf.log"))) << unreadable;
        EXPECT_FALSE(std::filesystem::exists(dir.File("nf.Prn"))) << unreadable;
    }

    const CommandResult none = RunBatchExe({"--quiet", "--query", "topic=3", stata});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("No cases remaining after selection, execution aborting"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace serix::testing
