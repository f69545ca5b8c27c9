// SPDX-License-Identifier: GPL-3.0-or-later
// Stata data sets written by the test in every release and byte order, read back.
#include "input/stata_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input/record_dates.h"
#include "platform/day_serial.h"
#include "platform/failure.h"
#include "support/scripted_dialogs.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;
using testing::StataCell;
using testing::StataData;
using testing::StataKind;
using testing::StataBytes;
using testing::StataMissing;
using testing::StataVariable;
using testing::TempDir;

// Writes Stata data sets with chosen releases, byte orders, variables and cells, runs
// ReadStataFile on them and checks the records, columns, date range, notes and prompts left
// behind. Data builds the content, and the constructor of Read writes it to a temporary directory
// and loads it into its own RunState. Raw or deliberately damaged bytes go through FailureOf,
// which returns the failure's text. Stata day 0 is serial 21916, so a stored 14610 is expected as
// 36526, and a stored case count of 0 as 1000.
struct Release {
    int release;
    bool highByteFirst;
};

// Several releases appear in both byte orders, others in one only. Tests that loop over this list
// and need a feature of later releases skip the early entries themselves.
const Release kReleases[] = {
    {102, false}, {104, true},  {105, false}, {105, true}, {108, false}, {108, true},
    {110, false}, {111, false}, {113, false}, {113, true}, {114, false}, {115, false},
    {117, false}, {117, true},  {118, false}, {118, true}, {119, false}, {119, true},
};

std::string Describe(const Release& r) { return std::to_string(r.release) + (r.highByteFirst ? " MSF" : " LSF"); }

// Each row needs one cell per variable, in the same order. Value labels are not a parameter; a
// test that needs them sets them on the result before writing it.
StataData Data(int release, bool highByteFirst, std::vector<StataVariable> vars,
               std::vector<std::vector<StataCell>> rows) {
    StataData d;
    d.release = release;
    d.highByteFirst = highByteFirst;
    d.variables = std::move(vars);
    d.rows = std::move(rows);
    return d;
}

// The four usual columns, with the name as a fixed string.
std::vector<StataVariable> UsualColumns(StataKind cases = StataKind::Int) {
    // Tests change these columns by index: 0 is the name, 1 the date, 2 the value and 3 the cases.
    // A row takes 12 + 4 + 4 + 2 = 22 bytes with the default Int cases, the size the damaged-file
    // messages quote.
    return {{"varname", StataKind::Str, 12}, {"date", StataKind::Long}, {"value", StataKind::Float}, {"n", cases}};
}

// st.UI points at the ui member of the same object, so a copy would still refer to the original's
// dialogs. Declaring ui before st also keeps it alive until st is destroyed.
struct Read {
    TempDir dir;
    ScriptedDialogs ui;
    RunState st;
    std::string path;

    // The answers and the dialogs must be in place before the read, which may prompt at once. A
    // failure leaves through this constructor, so a test that expects one has to put the
    // declaration itself inside its try block.
    explicit Read(const StataData& d, std::deque<std::optional<std::string>> answers = {}) {
        ui.answers = std::move(answers);
        st.UI = &ui;
        path = WriteStata(dir, "poll.dta", d);
        ReadStataFile(st, path);
    }
};

// The message of the failure that reading these bytes as a file raises (no prompt is answered).
std::string FailureOf(const std::string& bytes) {
    TempDir dir;
    RunState st;
    const std::string path = dir.Write("bad.dta", bytes);
    try {
        ReadStataFile(st, path);
    } catch (const Failure& f) {
        // Checked here so that every damaged input in the tests below also proves that its message
        // names the file.
        EXPECT_NE(f.Text().find(path), std::string::npos) << "the message names the file: " << f.Text();
        return f.Text();
    }
    ADD_FAILURE() << "no failure";
    // The empty text makes the caller's searches fail too, after the failure recorded above.
    return "";
}

TEST(ReadStataFile, EveryReleaseAndByteOrderGivesTheSameRecords) {
    for (const Release& rel : kReleases) {
        SCOPED_TRACE(Describe(rel));
        std::vector<StataVariable> vars = UsualColumns();
        // The extra column moves the date, value and cases one place along, so the reader has to
        // step over its 8 bytes in every row and still match the other columns by name.
        vars.insert(vars.begin() + 1, {"topic", StataKind::Double});  // read past
        const Read read(Data(rel.release, rel.highByteFirst, vars,
                             {{"ABC", 1.5, 14610.0, 55.5, 0.0},
                              {"XY", -2.0, 14700.0, -3.25, 250.0},
                              {"ABC", 0.0, 14600.0, 61.0, -7.0}}));
        const ObservationTable& obs = read.st.Obs;
        ASSERT_EQ(obs.NumRecords, 3);
        EXPECT_EQ(obs.ObsName(1), "ABC");
        EXPECT_EQ(obs.ObsName(2), "XY");
        EXPECT_EQ(obs.ObsDate(1), 36526.0f);
        EXPECT_EQ(obs.ObsDate(2), 36616.0f);
        EXPECT_EQ(obs.ObsDate(3), 36516.0f);
        EXPECT_EQ(obs.ObsValue(1), 55.5f);
        EXPECT_EQ(obs.ObsValue(2), -3.25f);
        // The stored count is 0, which the reader takes as 1000 cases; the -7 of the third record
        // is not zero and is kept.
        EXPECT_EQ(obs.ObsCases(1), 1000);
        EXPECT_EQ(obs.ObsCases(2), 250);
        EXPECT_EQ(obs.ObsCases(3), -7);
        EXPECT_EQ(read.st.Columns.NumColumns, 5);
        EXPECT_EQ(read.st.Columns.FirstColumn, 1);
        EXPECT_EQ(read.st.Columns.ColumnNames, (std::vector<std::string>{"varname", "topic", "date", "value", "n"}));
        // The range is the smallest and largest date, not the first and last record: the dates
        // come as 36526, 36616, 36516.
        EXPECT_EQ(read.st.Settings.BeginDate, 36516);
        EXPECT_EQ(read.st.Settings.EndDate, 36616);
        EXPECT_TRUE(read.ui.asked.empty());
    }
}

TEST(ReadStataFile, Release113Example) {
    const Read read(Data(113, false, UsualColumns(), {{"ABC", 14610.0, 55.5, 0.0}}));
    EXPECT_EQ(read.st.Obs.ObsName(1), "ABC");
    EXPECT_EQ(read.st.Obs.ObsDate(1), 36526.0f);
    EXPECT_EQ(read.st.Obs.ObsValue(1), 55.5f);
    EXPECT_EQ(read.st.Obs.ObsCases(1), 1000);
    EXPECT_TRUE(read.ui.asked.empty());
    // With a single record both ends of the range fall on its date.
    EXPECT_EQ(read.st.Settings.BeginDate, 36526);
    EXPECT_EQ(read.st.Settings.EndDate, 36526);
}

// The stored -21916 cancels the offset of 21916 exactly and gives serial 0, while 14610.5 keeps
// its half day. The byte case also ends at 0, but because the column is not used: converted, 100
// would give 22016.
TEST(ReadStataFile, DatesOfEveryNumericType) {
    struct Case {
        StataKind kind;
        double stored;
        float date;
    } cases[] = {
        {StataKind::Int, 14610, 36526.0f},    {StataKind::Long, 14610, 36526.0f}, {StataKind::Float, 14610, 36526.0f},
        {StataKind::Double, 14610, 36526.0f}, {StataKind::Int, -21916, 0.0f},     {StataKind::Float, 14610.5, 36526.5f},
        {StataKind::Byte, 100, 0.0f},  // a byte feeds no date
    };
    // One release with the older binary header and one with the tagged layout, since the two are
    // laid out differently.
    for (int release : {110, 118}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(release) + " kind " + std::to_string(static_cast<int>(c.kind)));
            std::vector<StataVariable> vars = UsualColumns();
            vars[1].kind = c.kind;
            const Read read(Data(release, false, vars, {{"A", c.stored, 1.0, 1.0}, {"A", 14610.0, 1.0, 1.0}}));
            EXPECT_EQ(read.st.Obs.ObsDate(1), c.date);
        }
    }
}

TEST(ReadStataFile, CasesAreRoundedHalfToEvenAfterTheZeroTest) {
    for (StataKind kind : {StataKind::Float, StataKind::Double}) {
        const Read read(Data(115, false, UsualColumns(kind),
                             {{"A", 1.0, 1.0, 0.4},
                              {"A", 1.0, 1.0, 2.5},
                              {"A", 1.0, 1.0, 3.5},
                              {"A", 1.0, 1.0, 0.0},
                              {"A", 1.0, 1.0, -0.0},
                              {"A", 1.0, 1.0, 32767.4}}));
        const Vec1<int>& cases = read.st.Obs.ObsCases;
        // 0.4 is not zero when the test for zero is made, so it does not become 1000; rounding
        // afterwards brings it to 0, and it stays there.
        EXPECT_EQ(cases(1), 0);
        // The pair 2.5 and 3.5 pins the rule down: rounding halves up would give 3 and 4, rounding
        // them down 2 and 3, and only half to even gives 2 and 4.
        EXPECT_EQ(cases(2), 2);
        EXPECT_EQ(cases(3), 4);
        EXPECT_EQ(cases(4), 1000);
        // Negative zero compares equal to zero, so it takes the default as well.
        EXPECT_EQ(cases(5), 1000);
        EXPECT_EQ(cases(6), 32767);
    }
}

TEST(ReadStataFile, BytesAreSigned) {
    std::vector<StataVariable> vars = UsualColumns(StataKind::Byte);
    // The value and the cases are bytes here, but the date stays a long because a byte column
    // feeds no date.
    vars[2].kind = StataKind::Byte;
    const Read read(Data(113, true, vars, {{"A", 14610.0, 200.0 - 256.0, 0.0}, {"A", 14610.0, 100.0, -127.0}}));
    EXPECT_EQ(read.st.Obs.ObsValue(1), -56.0f);  // the byte 200
    // 100 is the largest ordinary byte of release 113, whose missing codes start at 101.
    EXPECT_EQ(read.st.Obs.ObsValue(2), 100.0f);
    EXPECT_EQ(read.st.Obs.ObsCases(1), 1000);
    EXPECT_EQ(read.st.Obs.ObsCases(2), -127);
}

TEST(ReadStataFile, NameFieldsEndAtTheirFirstByteZero) {
    for (int release : {105, 113, 117, 118}) {
        SCOPED_TRACE(release);
        std::vector<StataVariable> vars = UsualColumns();
        // The field is exactly as long as the longest name, so "ABCDE" is stored without a byte 0
        // and must end at the field's width instead of running into the date.
        vars[0].width = 5;
        const Read read(Data(release, false, vars,
                             {{"ABCDE", 14610.0, 1.0, 1.0},
                              {std::string("AB\0XY", 5), 14610.0, 1.0, 1.0},
                              {std::string("AB\1XY", 5), 14610.0, 1.0, 1.0},
                              {"", 14610.0, 1.0, 1.0}}));
        EXPECT_EQ(read.st.Obs.ObsName(1), "ABCDE");
        EXPECT_EQ(read.st.Obs.ObsName(2), "AB");
        // This field has no byte 0 at all, so the byte 1 is what ends it.
        EXPECT_EQ(read.st.Obs.ObsName(3), "AB");
        EXPECT_EQ(read.st.Obs.ObsName(4), "");
    }
}

// A variable name ends at its first byte 0 or 1, whichever comes first (a value ends at its
// first byte 0 and only without one at a byte 1).
TEST(ReadStataFile, VariableNamesEndAtTheirFirstByteZeroOrOne) {
    for (int release : {105, 113}) {
        SCOPED_TRACE(release);
        std::vector<StataVariable> vars = UsualColumns();
        // The explicit length keeps the bytes after the embedded zero. Cutting only at byte 0
        // would leave "date", a byte 1 and "x", which is not a known heading and would bring up a
        // prompt.
        vars[1].name = std::string("date\1x\0y", 8);
        // Here the byte 0 comes first, the opposite order to the date's name, so neither byte can
        // be favoured over the other.
        vars[3].name = std::string("n\0\1z", 4);
        const Read read(Data(release, false, vars, {{"A", 14610.0, 1.0, 5.0}}));
        EXPECT_TRUE(read.ui.asked.empty());
        EXPECT_EQ(read.st.Columns.ColumnNames, (std::vector<std::string>{"varname", "date", "value", "n"}));
        EXPECT_EQ(read.st.Obs.ObsDate(1), 36526.0f);
        EXPECT_EQ(read.st.Obs.ObsCases(1), 5);
    }
}

TEST(ReadStataFile, LongStringNames) {
    for (const Release& rel : kReleases) {
        // Long strings exist only from release 117 on.
        if (rel.release < 117) continue;
        SCOPED_TRACE(Describe(rel));
        std::vector<StataVariable> vars = UsualColumns();
        vars[0].kind = StataKind::StrL;
        // Longer than the 2045 bytes a fixed string may have, so the name can only come from the
        // long-string section.
        const std::string longName(3000, 'q');
        const Read read(Data(
            rel.release, rel.highByteFirst, vars,
            {{"Presidential approval", 14610.0, 1.0, 1.0}, {"", 14610.0, 1.0, 1.0}, {longName, 14610.0, 1.0, 1.0}}));
        EXPECT_EQ(read.st.Obs.ObsName(1), "Presidential approval");
        EXPECT_EQ(read.st.Obs.ObsName(2), "");
        EXPECT_EQ(read.st.Obs.ObsName(3), longName);
    }
}

TEST(ReadStataFile, ColumnsAreRecognisedByNameOrAskedFor) {
    const std::vector<std::vector<StataCell>> row = {{"A", 14610.0, 7.0, 8.0, 9.0}};
    // The first variable is a string and the others are doubles, so any column from 2 on can feed
    // a number. The cells 7, 8 and 9 differ, so the number read shows which column was used.
    auto vars = [](std::vector<const char*> names) {
        std::vector<StataVariable> v = {{names[0], StataKind::Str, 4}};
        for (std::size_t i = 1; i < names.size(); ++i) v.push_back({names[i], StataKind::Double});
        return v;
    };
    {
        SCOPED_TRACE("Date and DATE, value third and index fifth");
        const Read read(Data(118, false, vars({"VarName", "Date", "value", "N", "index"}), row));
        EXPECT_TRUE(read.ui.asked.empty());
        // Both "value" and "index" are headings of the value column; the 9 comes from "index" in
        // the fifth place, not the 7 from the third.
        EXPECT_EQ(read.st.Obs.ObsValue(1), 9.0f);
        EXPECT_EQ(read.st.Obs.ObsCases(1), 8);
        const Read upper(Data(110, false, vars({"variable", "DATE", "pctleft", "ncases", "x"}), row));
        EXPECT_TRUE(upper.ui.asked.empty());
        EXPECT_EQ(upper.st.Obs.ObsDate(1), 36526.0f);
    }
    {
        SCOPED_TRACE(" date is not a date; the answer picks the column");
        // Headings match in any letter case, but the leading space is not trimmed, so this one is
        // unknown and the reader asks.
        const Read read(Data(113, false, vars({"varname", " date", "value", "n", "x"}), row), {"2"});
        ASSERT_EQ(read.ui.asked.size(), 1u);
        EXPECT_EQ(read.ui.asked[0].title, "Column Headers");
        EXPECT_NE(read.ui.asked[0].prompt.find("for DATE."), std::string::npos);
        // The list shows each name as stored, so the entry for column 2 has three spaces: two from
        // the list and one from the name.
        EXPECT_NE(read.ui.asked[0].prompt.find("\r\n\r\n1  varname\r\n2   date\r\n3  value\r\n4  n\r\n5  x"),
                  std::string::npos);
        EXPECT_EQ(read.st.Obs.ObsDate(1), 36526.0f);
    }
    // A fractional answer is rounded half to even: "3.5" picks column 4 and its 8, "2.5" picks
    // column 2. "9" lies past the five columns, so no column feeds the cases and they stay 0.
    struct Answer {
        const char* text;
        int cases;
    } answers[] = {{"4", 8}, {"5", 9}, {"2.5", 0 /* column 2 feeds the date first */}, {"3.5", 8}, {"9", 0}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(std::string("missing cases column answered ") + a.text);
        const Read read(Data(117, true, vars({"varname", "date", "value", "cnt", "y"}), row), {a.text});
        // Exactly one prompt also means that an answer outside the list is accepted and not asked
        // for again.
        ASSERT_EQ(read.ui.asked.size(), 1u);
        EXPECT_NE(read.ui.asked[0].prompt.find("for N."), std::string::npos);
        EXPECT_EQ(read.st.Obs.ObsCases(1), a.cases);
    }
}

TEST(ReadStataFile, CancelledColumnPromptEndsTheRun) {
    TempDir dir;
    // The state and dialogs are set up by hand instead of through Read, because an exception from
    // its constructor would destroy them before the prompts could be counted.
    RunState st;
    ScriptedDialogs ui;
    st.UI = &ui;
    const std::string path = WriteStata(dir, "a.dta", Data(113, false, {{"date", StataKind::Long}}, {{14610.0}}));
    EXPECT_THROW(ReadStataFile(st, path), Cancelled);
    // Four headings are needed and only the date is present, yet the first cancelled prompt ends
    // the run without asking for the others.
    EXPECT_EQ(ui.asked.size(), 1u);
}

TEST(ReadStataFile, OneVariableForDateAndValueFeedsOnlyTheDate) {
    std::vector<StataVariable> vars = {
        {"varname", StataKind::Str, 3}, {"date", StataKind::Long}, {"n", StataKind::Int}};
    // No heading here is a value, so the answer "2" names the date column for it as well. The date
    // takes the cell first and the value stays 0 instead of becoming 14610.
    const Read read(Data(114, false, vars, {{"A", 14610.0, 5.0}}), {"2"});
    EXPECT_EQ(read.st.Obs.ObsDate(1), 36526.0f);
    EXPECT_EQ(read.st.Obs.ObsValue(1), 0.0f);
    // A string column never feeds a number, nor a number the name.
    const Read swapped(Data(114, false, vars, {{"A", 14610.0, 5.0}}), {"1"});
    EXPECT_EQ(swapped.st.Obs.ObsValue(1), 0.0f);
}

// A date, value or cases column of a type that cannot feed it (a string, a byte for a date) is
// named in a note, since the run then fails or finds nothing for reasons that would not say why.
TEST(ReadStataFile, AColumnOfATypeThatFeedsNothingIsNoted) {
    struct Case {
        int column;  // 1-based among the usual columns
        StataKind kind;
        StataCell cell;
        const char* text;
    } cases[] = {
        {2, StataKind::Str, std::string("2000-01-01"),
         "The date column \"date\" (variable 2) is a string variable, which gives no date: every record keeps the "
         "date 0 (30 December 1899). Store it as a number with a date format (%td, %tc, ...) to read it."},
        {2, StataKind::Byte, 100.0, "The date column \"date\" (variable 2) is a byte variable, which gives no date"},
        {3, StataKind::Str, std::string("55.5"),
         "The value column \"value\" (variable 3) is a string variable, which gives no value: every record keeps the "
         "value 0, which is no reading."},
        {4, StataKind::Str, std::string("1000"),
         "The number of cases column \"n\" (variable 4) is a string variable, which gives no number of cases: every "
         "record keeps 0 cases."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<StataVariable> vars = UsualColumns();
        vars[static_cast<std::size_t>(c.column - 1)].kind = c.kind;
        // Only the name column has a width to begin with, so a column turned into a string needs
        // one; 12 holds the longest cell used, the 10 characters of "2000-01-01".
        if (c.kind == StataKind::Str) vars[static_cast<std::size_t>(c.column - 1)].width = 12;
        std::vector<StataCell> row = {std::string("A"), 14610.0, 55.5, 1000.0};
        row[static_cast<std::size_t>(c.column - 1)] = c.cell;
        try {
            // Two records but one note: it is given once for the column, not for each record.
            const Read read(Data(118, false, vars, {row, row}));
            ASSERT_EQ(read.st.Notes.size(), 1u);
            EXPECT_EQ(read.st.Notes[0].Kind, NoteKind::ColumnType);
            EXPECT_NE(read.st.Notes[0].Text.find(c.text), std::string::npos) << read.st.Notes[0].Text;
        } catch (const Failure& f) {
            ADD_FAILURE() << f.Text();
        }
    }
    // The contrast case: the usual types can all feed their columns, so no note may appear.
    const Read usual(Data(118, false, UsualColumns(), {{std::string("A"), 14610.0, 55.5, 1000.0}}));
    EXPECT_TRUE(usual.st.Notes.empty());
}

TEST(ReadStataFile, MissingValuesTakeNoPartButKeepTheirRecordNumber) {
    const StataKind kinds[] = {StataKind::Byte, StataKind::Int, StataKind::Long, StataKind::Float, StataKind::Double};
    for (int release : {105, 112, 113, 115, 117, 119}) {
        for (StataKind kind : kinds) {
            SCOPED_TRACE(std::to_string(release) + " kind " + std::to_string(static_cast<int>(kind)));
            // Only releases from 113 on have the lettered missing values .a to .z; earlier ones
            // have just the plain one.
            const char letter = release >= 113 ? 'z' : '.';
            std::vector<StataVariable> vars = {{"varname", StataKind::Str, 3},
                                               {"date", kind == StataKind::Byte ? StataKind::Long : kind},
                                               {"value", kind},
                                               {"n", kind}};
            // Only records 1 and 4 have both a date and a value. The others lack one or the other
            // but keep their places, so record 4 is still found under number 4.
            const Read read(Data(release, release == 117, vars,
                                 {{"A", 10.0, 1.0, 2.0},
                                  {"B", StataMissing{}, 3.0, 4.0},
                                  {"C", 20.0, StataMissing{letter}, 5.0},
                                  {"D", 5.0, 6.0, StataMissing{}},
                                  {"E", 30.0, StataMissing{}, StataMissing{letter}}}));
            const ObservationTable& obs = read.st.Obs;
            ASSERT_EQ(obs.NumRecords, 5);
            EXPECT_EQ(obs.ObsName(2), "B");
            EXPECT_TRUE(IsMissingReading(obs.ObsDate(2)));
            EXPECT_TRUE(IsMissingReading(obs.ObsValue(3)));
            EXPECT_EQ(obs.ObsValue(4), 6.0f);
            // A missing number of cases does not drop the record; it counts as 1000, like a stored
            // 0.
            EXPECT_EQ(obs.ObsCases(4), 1000);
            EXPECT_EQ(obs.ObsCases(5), 1000);
            // The range comes from the complete records only: days 5 and 10 give 21916 + 5 = 21921
            // and 21916 + 10 = 21926. Counting records 3 and 5 would stretch it to 21946.
            EXPECT_EQ(read.st.Settings.BeginDate, 21921);  // records 3 and 5 lack a value
            EXPECT_EQ(read.st.Settings.EndDate, 21926);
        }
    }
}

TEST(ReadStataFile, MissingCodesBeginWhereTheReleaseSays) {
    // The first of the 27 codes of release 113 is an ordinary number before it.
    struct Case {
        StataKind kind;
        // The 27 codes run to the top of each type: 101 + 26 = 127, 32741 + 26 = 32767 and
        // 2147483621 + 26 = 2147483647.
        double firstCode;
    } cases[] = {{StataKind::Byte, 101}, {StataKind::Int, 32741}, {StataKind::Long, 2147483621.0}};
    for (const Case& c : cases) {
        std::vector<StataVariable> vars = {
            {"varname", StataKind::Str, 3}, {"date", StataKind::Int}, {"value", c.kind}, {"n", StataKind::Int}};
        const std::vector<std::vector<StataCell>> rows = {{"A", 1.0, c.firstCode, 1.0},
                                                          {"A", 2.0, c.firstCode - 1, 1.0}};
        const Read before(Data(112, false, vars, rows));
        EXPECT_EQ(before.st.Obs.ObsValue(1), static_cast<float>(c.firstCode));
        const Read from(Data(113, false, vars, rows));
        EXPECT_TRUE(IsMissingReading(from.st.Obs.ObsValue(1)));
        // One below the first code is still a number. For the long, both neighbours round to the
        // same float, so it is the missing test on record 1 that separates them.
        EXPECT_EQ(from.st.Obs.ObsValue(2), static_cast<float>(c.firstCode - 1));
    }
}

// The offset of the first byte of `tag` in bytes.
std::size_t At(const std::string& bytes, const std::string& tag) { return bytes.find(tag) + tag.size(); }

// Overwrites bytes in a copy and leaves the length alone, so every later offset and section stays
// where it was and only the patched field is wrong. The position plus the number of values must
// lie within the file.
std::string Patched(std::string bytes, std::size_t at, std::initializer_list<int> values) {
    for (int v : values) bytes[at++] = static_cast<char>(v);
    return bytes;
}

// A value beyond what the float arithmetic can carry is refused with its observation named; up to
// the largest value, a float or double one reads as it is.
TEST(ReadStataFile, ValuesBeyondTheLargestAreRefusedNamingTheObservation) {
    for (const StataKind kind : {StataKind::Float, StataKind::Double}) {
        const std::vector<StataVariable> vars = {
            {"varname", StataKind::Str, 12}, {"date", StataKind::Long}, {"value", kind}, {"n", StataKind::Int}};
        // The first record is in range, so the "observation 2" in the message has to come from the
        // reader's own count of rows.
        const std::string text = FailureOf(testing::StataBytes(
            Data(118, false, vars, {{"A", 14610.0, 50.0, 100.0}, {"A", 14611.0, -2e19, 100.0}})));
        EXPECT_NE(text.find("observation 2, variable 3 (value): the value -2e+19 is outside -1e18 to 1e18"),
                  std::string::npos)
            << text;
        // The limits themselves are allowed. The float nearest to 1e18 is slightly smaller, so the
        // float column fits as well.
        Read fits(Data(118, false, vars, {{"A", 14610.0, 1e18, 100.0}, {"A", 14611.0, -1e18, 100.0}}));
        EXPECT_EQ(fits.st.Obs.ObsValue(1), 1e18f);
        EXPECT_EQ(fits.st.Obs.ObsValue(2), -1e18f);
    }
}

TEST(ReadStataFile, DamagedFilesEndWithAMessageSayingWhatAndWhere) {
    // The release is at byte 0, the byte order at 1, the number of variables at 4 and the number
    // of observations at 6; the patches below rely on these offsets. The header takes 109 bytes
    // and the four type codes 4, so the names start at byte 113.
    const std::string old =
        StataBytes(Data(110, false, UsualColumns(), {{"ABC", 14610.0, 55.5, 0.0}, {"D", 1.0, 2.0, 3.0}}));
    // The opening tags <stata_dta><header><release> take 11 + 8 + 9 = 28 bytes, which is why the
    // release digits are patched at byte 28.
    const std::string tagged = StataBytes(Data(118, false, UsualColumns(), {{"ABC", 14610.0, 55.5, 0.0}}));
    std::vector<StataVariable> strl = UsualColumns();
    strl[0].kind = StataKind::StrL;
    // Written with the high byte first, so the patched variable count 0, 0, 0x9c, 0x40 reads as
    // 40000, and its types at 2 bytes each need the 80000 bytes the message quotes.
    const std::string withStrls = StataBytes(Data(119, true, strl, {{"ABC", 14610.0, 55.5, 0.0}}));
    std::vector<StataVariable> fullName = UsualColumns();
    fullName[3].name = "abcdefghi";  // fills the 9-byte field of release 108
    // The name is reported at byte 140: 109 bytes of header, 4 type codes and the three earlier
    // names of 9 bytes each.
    const std::string noByteZero = StataBytes(Data(108, false, fullName, {{"A", 1.0, 2.0, 3.0}}));
    // Strings of no bytes: rows of no bytes, which a header may count in billions.
    const std::vector<StataVariable> empty = {
        {"varname", StataKind::Str, 0}, {"date", StataKind::Str, 0}, {"value", StataKind::Str, 0}, {"n", StataKind::Str, 0}};
    // The four bytes, low byte first, are 0x77359400, or 2000000000. Since each row is 0 bytes
    // long, comparing the count with the file's size cannot refuse it, and the reader has to reach
    // the message about records without a date and a value.
    const std::string emptyRows = Patched(StataBytes(Data(110, false, empty, {})), 6, {0x00, 0x94, 0x35, 0x77});

    // Numbers in the expected texts follow from the bytes: 118 is the letter v that opens the text
    // file, 0 and 0x90 low byte first are 0x9000 or 36864, and a lone 0x80 on top of eight bytes
    // is 2 to the power 63. The long date 2147461732 + 21916 is 2147483648, one more than 32 bits
    // with a sign can hold.
    struct Case {
        const char* what;
        std::string bytes;
        // Each fragment must occur somewhere in the message, in any order, so wording between them
        // can change without breaking the test.
        std::vector<std::string> says;
    } cases[] = {
        {"empty file", "", {"byte 0:", "release number"}},
        {"unknown release", Patched(old, 0, {116}), {"byte 0:", "the first byte, 116, is no release"}},
        {"text file", "varname,date,value,n\r\n", {"byte 0:", "the first byte, 118, is no release"}},
        {"unknown tagged release", Patched(tagged, 28, {'1', '2', '0'}), {"byte 28:", "release \"120\""}},
        {"byte order", Patched(old, 1, {3}), {"byte 1:", "byte order is 3"}},
        {"tagged byte order", Patched(tagged, At(tagged, "<byteorder>"), {'X'}), {"byte order is \"XSF\""}},
        {"header cut", old.substr(0, 5), {"byte 4:", "the number of variables"}},
        {"names cut", old.substr(0, 120), {"byte 113:", "the variable names", "after 120 bytes"}},
        {"expansion cut", old.substr(0, old.size() - 2 * 26 - 3), {"an expansion field"}},
        {"row cut", old.substr(0, old.size() - 1), {"observation 2 of 2", "each row needs 22 bytes"}},
        {"tagged row cut", tagged.substr(0, At(tagged, "<data>") + 10), {"observation 1 of 1"}},
        {"tag damaged", Patched(tagged, At(tagged, "<data>") - 3, {'x'}), {"expected \"</characteristics><data>\""}},
        {"section tag damaged",
         Patched(tagged, tagged.find("<value_label_names>") + 3, {'x'}),
         {"byte " + std::to_string(tagged.find("<value_label_names>")) + ": expected \"<value_label_names>\" but found"}},
        {"strls cut", withStrls.substr(0, withStrls.size() - 50), {"a long string"}},
        {"strl reference unknown",
         Patched(withStrls, At(withStrls, "GSO") + 3, {9}),
         {"observation 1, variable 1 (varname) refers to the long string (1, 1)"}},
        {"name without byte 0",
         noByteZero,
         {"byte " + std::to_string(4 + 2 + 4 + 81 + 18 + 4 + 27) + ":", "name of variable 4 has no byte 0"}},
        {"negative nobs", Patched(old, 6, {0xff, 0xff, 0xff, 0xff}), {"byte 6:", "observations, -1, is not a count"}},
        {"negative nvar", Patched(old, 4, {0xff, 0xff}), {"byte 4:", "variables, -1, is not a count"}},
        {"more observations than rows", Patched(old, 6, {0x40, 0x9c, 0, 0}), {"40000", "each row needs 22 bytes"}},
        {"huge tagged nobs",
         Patched(tagged, At(tagged, "<N>"), {0, 0, 0, 0, 0, 0, 0, 0x80}),
         {"9223372036854775808 observations", "at most 2147483646"}},
        {"more variables than types", Patched(withStrls, At(withStrls, "<K>"), {0, 0, 0x9c, 0x40}),
         {"the variable types, which needs 80000 bytes"}},
        {"too many variables", Patched(withStrls, At(withStrls, "<K>"), {0xff, 0xff, 0xff, 0xff}),
         {"4294967295 variables", "at most 2147483646"}},
        {"type code", Patched(tagged, At(tagged, "<variable_types>"), {0, 0x90}), {"type code 36864"}},
        {"no observations", StataBytes(Data(113, false, UsualColumns(), {})), {"holds no records"}},
        {"rows of no bytes", emptyRows, {"none of its 2000000000 records has both a date and a value"}},
        {"every record missing",
         StataBytes(
             Data(117, false, UsualColumns(), {{"A", StataMissing{}, 1.0, 1.0}, {"A", 1.0, StataMissing{'b'}, 1.0}})),
         {"none of its 2 records has both a date and a value"}},
        {"cases beyond 32 bits",
         StataBytes(Data(113, false, UsualColumns(StataKind::Double), {{"A", 1.0, 1.0, 3e9}})),
         {"observation 1, variable 4 (n): the number of cases", "does not fit 32 bits"}},
        {"long date beyond 32 bits",
         StataBytes(Data(113, false, UsualColumns(), {{"A", 2147461732.0, 1.0, 1.0}})),
         {"the date 2147461732 plus 21916"}},
        {"double beyond float",
         [] {
             std::vector<StataVariable> v = UsualColumns();
             v[2].kind = StataKind::Double;
             // 1e300 is beyond the largest float, about 3.4e38, and gets its own message; -2e19 in
             // the test above fits a float and is refused by the 1e18 limit instead.
             return StataBytes(Data(118, false, v, {{"A", 1.0, 1e300, 1.0}}));
         }(),
         {"variable 3 (value): the value", "does not fit a 32-bit float"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = FailureOf(c.bytes);
        for (const std::string& s : c.says) EXPECT_NE(text.find(s), std::string::npos) << text;
    }
}

TEST(ReadStataFile, AFileThatCannotBeReadIsAFileError) {
    TempDir dir;
    // The two paths fail at different steps: the missing file at opening, the directory only at
    // reading.
    struct Case {
        std::string path, says;
    } cases[] = {{dir.File("none.dta"), "cannot open " + dir.File("none.dta")},
                 {dir.Dir(), "cannot read " + dir.Dir()}};
    for (const Case& c : cases) {
        RunState st;
        try {
            ReadStataFile(st, c.path);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_NE(f.Text().find(c.says), std::string::npos) << f.Text();
        }
    }
}

}  // namespace
}  // namespace serix

namespace serix {
namespace {

// Dates whose display format counts other periods are taken to the day their period starts.
TEST(ReadStataFile, DatesFollowTheirDisplayFormat) {
    // %tc and %tC count milliseconds, so the day number has to be scaled before it is stored.
    const double msPerDay = 86400000.0;
    const double day2000 = 14610;  // 1 January 2000 in Stata days
    // Weeks, months, quarters and half years count from the start of 1960, so 40 years on, 2000
    // begins at 40 * 52 = 2080, 40 * 12 = 480, 40 * 4 = 160 and 40 * 2 = 80; %ty holds the year
    // itself. Negative counts go back from there: month -1 is December 1959 and -1 millisecond
    // falls on the day before, 21915.
    struct Case {
        // Only the period letter decides: a flag as in %-tm or display details as in %tqCCYY!qq
        // change nothing, and a plain number format such as %9.0g counts days.
        const char* format;
        StataKind kind;
        double stored;
        std::int32_t date;
    } cases[] = {
        {"%td", StataKind::Long, day2000, 36526},
        {"%d", StataKind::Long, day2000, 36526},
        {"%9.0g", StataKind::Long, day2000, 36526},
        {"%tc", StataKind::Double, day2000 * msPerDay, 36526},
        {"%tc", StataKind::Double, day2000 * msPerDay + 13 * 3600000.0, 36526},
        {"%tc", StataKind::Double, -1, 21915},
        // %tC counts the 22 leap seconds before 2000.
        {"%tC", StataKind::Double, day2000 * msPerDay + 21999, 36525},
        {"%tC", StataKind::Double, day2000 * msPerDay + 22000, 36526},
        {"%tw", StataKind::Int, 2080, 36526},
        {"%tw", StataKind::Int, 2081, 36533},
        {"%tm", StataKind::Int, 480, 36526},
        {"%tm", StataKind::Int, 481, SerialFromDate(2000, 2, 1)},
        {"%tm", StataKind::Int, -1, SerialFromDate(1959, 12, 1)},
        {"%-tm", StataKind::Float, 480, 36526},
        {"%tq", StataKind::Int, 161, SerialFromDate(2000, 4, 1)},
        {"%tqCCYY!qq", StataKind::Int, 160, 36526},
        {"%th", StataKind::Byte, 81, 0},  // a byte feeds no date, whatever its format
        {"%th", StataKind::Int, 81, SerialFromDate(2000, 7, 1)},
        {"%ty", StataKind::Int, 2000, 36526},
    };
    for (int release : {113, 118}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(release) + " " + c.format + " " + std::to_string(c.stored));
            std::vector<StataVariable> vars = UsualColumns();
            vars[1].kind = c.kind;
            // The format is set on the variable, not on the cells, so it governs every record of
            // the column.
            vars[1].format = c.format;
            const Read read(Data(release, false, vars, {{"A", c.stored, 1.0, 1.0}, {"A", c.stored, 1.0, 1.0}}));
            EXPECT_EQ(read.st.Obs.ObsDate(1), static_cast<float>(c.date));
        }
    }
}

// A month count of 1e300 has no calendar day, so the conversion must fail with the variable named
// instead of producing some date.
TEST(ReadStataFile, AFarDateOfAPeriodFormatIsAnOverflowNamingIt) {
    std::vector<StataVariable> vars = UsualColumns();
    vars[1].kind = StataKind::Double;
    vars[1].format = "%tm";
    try {
        const Read read(Data(118, false, vars, {{"A", 1e300, 1.0, 1.0}}));
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("variable 2 (date)"), std::string::npos) << f.Text();
    }
}

// A numeric item column names each series by its value label, else by the number.
TEST(ReadStataFile, NumericItemsAreNamedByTheirLabelsOrNumbers) {
    for (const Release& r : kReleases) {
        SCOPED_TRACE(Describe(r));
        for (StataKind kind : {StataKind::Int, StataKind::Double}) {
            std::vector<StataVariable> vars = UsualColumns();
            // The last field names the value-label table the column uses, which links it to
            // "items" below. The width of 0 does not matter for a numeric column.
            vars[0] = {"varname", kind, 0, "%8.0g", "items"};
            StataData d = Data(r.release, r.highByteFirst, vars,
                               {{1.0, 14610.0, 1.0, 1.0},
                                {2.0, 14610.0, 1.0, 1.0},
                                {3.0, 14610.0, 1.0, 1.0},
                                {kind == StataKind::Double ? 2.5 : -4.0, 14610.0, 1.0, 1.0},
                                {StataMissing{}, 14610.0, 1.0, 1.0}});
            // The table "other" comes first and also labels 1, so a reader that took the first
            // table instead of the named one would return "wrong".
            d.valueLabels = {{"other", {{1, "wrong"}}}, {"items", {{1, "Approve"}, {2, "Trust"}}}};
            const Read read(d);
            EXPECT_EQ(read.st.Obs.ObsName(1), "Approve");
            EXPECT_EQ(read.st.Obs.ObsName(2), "Trust");
            // No label exists for 3, so the number is the name, and a double shows no decimals it
            // does not need.
            EXPECT_EQ(read.st.Obs.ObsName(3), "3");
            // The fourth cell depends on the type: 2.5 can only be stored in the double column, so
            // the integer column tests a negative number instead.
            EXPECT_EQ(read.st.Obs.ObsName(4), kind == StataKind::Double ? "2.5" : "-4");
            // A missing item has neither label nor number and gives an empty name, while its
            // record is still kept.
            EXPECT_EQ(read.st.Obs.ObsName(5), "");
        }
    }
}

TEST(ReadStataFile, ADamagedValueLabelTableIsNamed) {
    std::vector<StataVariable> vars = UsualColumns();
    vars[0] = {"varname", StataKind::Int, 0, "%8.0g", "items"};
    // The item column is numeric and points at "items", so the damaged table is one the reader
    // needs for the names.
    StataData d = Data(118, false, vars, {{1.0, 14610.0, 1.0, 1.0}});
    d.valueLabels = {{"items", {{1, "Approve"}}}};
    std::string bytes = StataBytes(d);
    // The table's count of labels, just after its length, name and padding, made too large.
    const std::size_t count = bytes.find("<lbl>") + 5 + 4 + 129 + 3;
    // The file is low byte first, so this changes the count from 1 to 127 labels, far more than
    // the table's unchanged length can hold.
    bytes[count] = '\x7f';
    const std::string text = FailureOf(bytes);
    EXPECT_NE(text.find("the value-label table \"items\""), std::string::npos) << text;
}

}  // namespace
}  // namespace serix
