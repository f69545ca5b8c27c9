// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/column_recognition.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "support/scripted_dialogs.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;

// Checks how table columns are tied to the four fields variable, date, value and N.
// MatchColumnName goes first, recording a column's number in a ColumnMatch when its header is a
// known name. AskMissingColumns then puts one question to the dialogs for each field still
// unassigned and stores the answered column in the same ColumnMatch. ScriptedDialogs stands in for
// the user: it hands out prepared answers and keeps the prompts for comparison.
TEST(MatchColumnName, KnownNamesIgnoreCaseButNotBlanks) {
    struct Case {
        const char* name;
        int field;  // 0: no field
    } cases[] = {
        {"date", kFieldDate},    {"Date", kFieldDate},       {"DATE", kFieldDate},     {" date", 0},
        {"dates", 0},            {"variable", kFieldName},   {"VarName", kFieldName},  {"value", kFieldValue},
        {"index", kFieldValue},  {"dlpct", kFieldValue},     {"PctLeft", kFieldValue}, {"n", kFieldCases},
        {"NCASES", kFieldCases}, {"cases", 0},               {"", 0},
    };
    for (const Case& c : cases) {
        ColumnMatch m;
        // Any nonzero column number would do, since an unassigned field reads back as 0.
        MatchColumnName(m, c.name, 7);
        // Every field is checked, not just the expected one, so a name that also claimed a second
        // field would fail; with field 0 all four must stay unassigned.
        for (int field = kFieldName; field <= kFieldCases; ++field) {
            EXPECT_EQ(m.ColumnAssigned[field], field == c.field) << c.name << " field " << field;
            EXPECT_EQ(m.Column(field), field == c.field ? 7 : 0) << c.name;
        }
    }
}

TEST(MatchColumnName, LaterColumnOfTheSameFieldWins) {
    ColumnMatch m;
    const char* names[] = {"varname", "date", "value", "n", "index"};
    // Both "value" (column 3) and "index" (column 5) name the value field, so the second match
    // overwrites the first.
    for (int i = 0; i < 5; ++i) MatchColumnName(m, names[i], i + 1);
    EXPECT_EQ(m.ValueColumn, 5);
    EXPECT_EQ(m.NameColumn, 1);
    EXPECT_EQ(m.CasesColumn, 4);
}

TEST(AskMissingColumns, PromptListsEveryColumnAfterAnEmptyLine) {
    ColumnMatch m;
    const std::vector<ListedColumn> list = {{1, "varname"}, {2, "date"}, {3, "value"}, {4, "cnt"}};
    // "cnt" matches no known name, which leaves N as the only field to ask for.
    for (const auto& c : list) MatchColumnName(m, c.Name, c.Number);
    ScriptedDialogs ui;
    ui.answers = {"4"};
    AskMissingColumns(m, ui, list, 0);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].prompt,
              "Serix did not find a column label for N. Enter a number from this list or cancel to abort:\r\n"
              "\r\n1  varname\r\n2  date\r\n3  value\r\n4  cnt");
    EXPECT_EQ(ui.asked[0].title, "Column Headers");
    EXPECT_EQ(ui.asked[0].defaultAnswer, "");
    EXPECT_EQ(m.CasesColumn, 4);
    EXPECT_TRUE(m.ColumnAssigned[kFieldCases]);
}

TEST(AskMissingColumns, AnswersRoundHalfToEvenInEachNumbering) {
    struct Case {
        const char* answer;
        int offset;  // 0 Stata, 1 worksheet
        // The offset comes off before rounding: 3.5 - 1 = 2.5 gives 2, whereas rounding first
        // would give 4 - 1 = 3. The answer 99 is accepted although the list holds only column 1.
        int column;
    } cases[] = {{"2.5", 0, 2}, {"3.5", 0, 4}, {"2.5", 1, 2}, {"3.5", 1, 2}, {"4", 1, 3}, {"99", 0, 99}};
    for (const Case& c : cases) {
        ColumnMatch m;
        // With these three flags set, the single scripted answer goes to the N question.
        m.ColumnAssigned[kFieldName] = m.ColumnAssigned[kFieldDate] = m.ColumnAssigned[kFieldValue] = true;
        ScriptedDialogs ui;
        ui.answers = {c.answer};
        AskMissingColumns(m, ui, {{1, "a"}}, c.offset);
        EXPECT_EQ(m.CasesColumn, c.column) << c.answer << " offset " << c.offset;
    }
}

TEST(AskMissingColumns, AsksEachMissingFieldInOrderOnce) {
    ColumnMatch m;
    MatchColumnName(m, "value", 3);
    ScriptedDialogs ui;
    ui.answers = {"1", "2", "4"};
    AskMissingColumns(m, ui, {{1, "a"}, {2, "b"}, {3, "value"}, {4, "d"}}, 0);
    ASSERT_EQ(ui.asked.size(), 3u);
    EXPECT_NE(ui.asked[0].prompt.find("label for VARIABLE."), std::string::npos);
    EXPECT_NE(ui.asked[1].prompt.find("label for DATE."), std::string::npos);
    EXPECT_NE(ui.asked[2].prompt.find("label for N."), std::string::npos);
    EXPECT_EQ(m.NameColumn, 1);
    EXPECT_EQ(m.DateColumn, 2);
    EXPECT_EQ(m.ValueColumn, 3);
    EXPECT_EQ(m.CasesColumn, 4);
    ScriptedDialogs again;
    // The flags set by the first call suffice: with no answers scripted and an empty list, nothing
    // is asked.
    AskMissingColumns(m, again, {}, 0);
    EXPECT_TRUE(again.asked.empty());
}

TEST(AskMissingColumns, EmptyOrCancelledAnswerEndsTheRunWithoutMessage) {
    // An empty text and a dismissed dialog (no value) must end the same way.
    for (std::optional<std::string> answer : {std::optional<std::string>(""), std::optional<std::string>()}) {
        ColumnMatch m;
        ScriptedDialogs ui;
        ui.answers = {answer};
        EXPECT_THROW(AskMissingColumns(m, ui, {{1, "a"}}, 0), Cancelled);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST(AskMissingColumns, AnswerThatIsNoNumberOrTooLargeFailsNamingIt) {
    // 3000000000 is a valid number but exceeds the largest 32-bit int, 2147483647.
    for (const char* answer : {"abc", "3000000000"}) {
        ColumnMatch m;
        ScriptedDialogs ui;
        ui.answers = {std::string(answer)};
        try {
            AskMissingColumns(m, ui, {{1, "a"}}, 0);
            ADD_FAILURE() << answer;
        } catch (const Failure& f) {
            EXPECT_NE(f.Text().find(answer), std::string::npos) << f.Text();
            // No field is assigned yet, so the failure arises at the first question, the one for
            // VARIABLE.
            EXPECT_NE(f.Text().find("VARIABLE"), std::string::npos) << f.Text();
        }
    }
}

}  // namespace
}  // namespace serix
