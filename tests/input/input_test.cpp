// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "input/input_path.h"

namespace serix {
namespace {

// Splits each path after its last separator, then cuts the file name at its first "." to get the
// default root: poll.final.txt gives poll, and .hidden gives an empty root.
TEST(InputPath, SplitsDirectoryAndDefaultRoot) {
    struct Case {
        const char* path;
        const char* dir;
        // Compared with OutputRoot as SplitInputPath leaves it, which is the file name with its
        // ending; only DefaultOutputRoot cuts it down to root.
        const char* file;
        const char* root;
    };
    // What separates depends on the path: "C:" and backslashes do in the Windows forms, but in a
    // path that starts with "/" a colon or a backslash is an ordinary character of a name.
    const Case cases[] = {
        {R"(C:\surveys\poll.final.txt)", R"(C:\surveys\)", "poll.final.txt", "poll"},
        {R"(\\server\share\data.dta)", R"(\\server\share\)", "data.dta", "data"},
        {R"(C:poll.txt)", "C:", "poll.txt", "poll"},
        {"/home/ana/surveys/poll.final.txt", "/home/ana/surveys/", "poll.final.txt", "poll"},
        {"surveys/poll.txt", "surveys/", "poll.txt", "poll"},
        {"/data/2020:wave/poll.txt", "/data/2020:wave/", "poll.txt", "poll"},  // ":" inside a name
        {"/data/a\\b/poll.txt", "/data/a\\b/", "poll.txt", "poll"},          // "\" inside a name
        {"/poll", "/", "poll", "poll"},                                       // no "." keeps the name
        {"poll.txt", "", "poll.txt", "poll"},                                 // no separator at all
        {"/data/.hidden", "/data/", ".hidden", ""},                           // empty root
        {"/data/", "/data/", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const InputPathParts parts = SplitInputPath(c.path);
        EXPECT_EQ(parts.InputDir, c.dir) << c.path;
        EXPECT_EQ(parts.OutputRoot, c.file) << c.path;
        EXPECT_EQ(DefaultOutputRoot(parts.OutputRoot), c.root) << c.path;
    }
}

}  // namespace
}  // namespace serix

#include <vector>

#include "input/ascii_reader.h"
#include "input/record_columns.h"
#include "platform/count_limits.h"
#include "platform/day_serial.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "support/failure_of.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;
using testing::TempDir;

TEST(RecordColumns, DimensionedEmptyOrRefusedWhenTheMachineCannotHoldThem) {
    ObservationTable obs;
    obs.ObsName.Redim(2);
    // A name left from an earlier table, to show that DimensionRecords empties the columns as well
    // as resizing them.
    obs.ObsName.Set(1, "old");
    DimensionRecords(obs, 3);
    EXPECT_EQ(obs.ObsName.Size(), 3);
    EXPECT_EQ(obs.ObsCases.Size(), 3);
    EXPECT_EQ(obs.ObsName(1), "");
    // Every record takes some 90 bytes: the largest count passes any desktop's memory (the check
    // comes before anything is made, so the test allocates nothing).
    if (PhysicalMemoryBytes() / 90 > static_cast<std::uint64_t>(kMaxCount)) GTEST_SKIP() << "a machine that holds them";
    // At some 90 bytes each, 2147483646 records would need about 193 billion bytes, so the call
    // has to be refused.
    try {
        DimensionRecords(obs, kMaxCount);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("Out of memory: the observation table of 2147483646 records needs"), std::string::npos)
            << f.Text();
    }
    // A refused call leaves the table as it was, with the three records made above.
    EXPECT_EQ(obs.ObsName.Size(), 3);
}

// StripQuotes has two results: it returns the text without its quotes, and it trims the caller's
// own string in place, leaving the quotes there.
TEST(StripQuotes, TrimsAndRemovesOnePairOfQuotes) {
    struct Case {
        const char* in;
        const char* result;
        const char* trimmed;  // what the caller's variable holds afterwards
    };
    // Blanks outside the quotes go and blanks inside them stay. Only a quote at both ends is
    // removed, so a lone quote or one never closed remains part of the text.
    const Case cases[] = {
        {"  \"Approve\"  ", "Approve", "\"Approve\""},
        {"Approve", "Approve", "Approve"},
        {"  two words ", "two words", "two words"},
        {"\" padded \"", " padded ", "\" padded \""},
        {"\"\"", "", "\"\""},
        {"\"", "\"", "\""},  // a lone quote is not a pair
        {"  \"  ", "\"", "\""},
        {"\"open", "\"open", "\"open"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // A copy that can be changed, since the call alters its argument and that change is
        // checked too.
        std::string text = c.in;
        EXPECT_EQ(StripQuotes(text), c.result) << "[" << c.in << "]";
        EXPECT_EQ(text, c.trimmed) << "[" << c.in << "]";
    }
}

// Holds one run's state with its dialogs and a directory for its files. GoogleTest makes a new
// fixture for each test, but within a test st carries over from one read to the next.
class AsciiReader : public ::testing::Test {
protected:
    // st keeps only a pointer to ui, so the two must live equally long, as members of one fixture
    // do.
    AsciiReader() { st.UI = &ui; }

    // The file is poll.txt each time, so a second call replaces the bytes under the same path. The
    // tests of the second pass use this to change a file between the passes.
    void UseFile(const std::string& bytes) { st.Settings.InputPath = dir.Write("poll.txt", bytes); }

    // Both passes, as start-up and run setup call them.
    void ReadBoth(const std::string& bytes) {
        UseFile(bytes);
        PreRead(st);
        // The second pass takes its number of records from AsciiRecordCount, so the count of the
        // first pass has to be copied over between the two calls.
        st.Ascii.AsciiRecordCount = st.Ascii.DataLineCount;
        LoadAsciiRecords(st);
    }

    // Returns the failure itself so that a test can check its title, text and the state left in
    // st. A Cancelled is not caught here.
    Failure FirstPassFailure(const std::string& bytes) {
        UseFile(bytes);
        try {
            PreRead(st);
        } catch (const Failure& f) {
            return f;
        }
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // failure is recorded and an empty one returned; the caller's own checks then run on empty
        // texts.
        ADD_FAILURE() << "no failure for:\n" << bytes;
        return Failure("", "");
    }

    TempDir dir;
    ScriptedDialogs ui;
    RunState st;
};

// Every line gets a line end, the last one included; a test of a file without one must write its
// bytes itself.
std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

std::string NumberedLines(int count) {
    std::string s;
    for (int i = 1; i <= count; ++i) s += "Item" + std::to_string(i % 7) + ",1/" + std::to_string(i % 28 + 1) + "/1990,50,100\n";
    return s;
}

TEST_F(AsciiReader, HeaderLineIsDetectedNotCountedAndSkipped) {
    ReadBoth(Lines({"Item,Date,Value,N", "Approve,1/15/1990,55.5,1200", "Approve,3/2/1990,50,800",
                    "Disapprove,2/1/1991,40.25,900"}));
    EXPECT_EQ(st.Ascii.FieldDelimiter, ",");
    EXPECT_TRUE(st.Ascii.HasHeaderLine);
    // Three, not four: the header line is left out of the count, and so the records of the second
    // pass start with the line below it.
    EXPECT_EQ(st.Ascii.DataLineCount, 3);
    // The run's dates are the earliest and latest of the data lines, here those of the first and
    // the third.
    EXPECT_EQ(st.Settings.BeginDate, SerialFromDate(1990, 1, 15));
    EXPECT_EQ(st.Settings.EndDate, SerialFromDate(1991, 2, 1));

    ASSERT_EQ(st.Obs.ObsName.Size(), 3);
    EXPECT_EQ(st.Obs.ObsName(1), "Approve");
    EXPECT_EQ(st.Obs.ObsName(3), "Disapprove");
    // Dates are kept as float, so the expected day serial is converted the same way before the
    // comparison.
    EXPECT_EQ(st.Obs.ObsDate(1), static_cast<float>(SerialFromDate(1990, 1, 15)));
    EXPECT_EQ(st.Obs.ObsDate(2), static_cast<float>(SerialFromDate(1990, 3, 2)));
    // 55.5 and 40.25 are sums of powers of two and exact in a float, so plain equality is right
    // here.
    EXPECT_EQ(st.Obs.ObsValue(1), 55.5f);
    EXPECT_EQ(st.Obs.ObsValue(3), 40.25f);
    EXPECT_EQ(st.Obs.ObsCases(1), 1200);
    EXPECT_EQ(st.Obs.ObsCases(2), 800);
    // The range of the first pass seeds the panel; the second pass leaves it alone.
    EXPECT_EQ(st.Settings.EndDate, SerialFromDate(1991, 2, 1));
}

TEST_F(AsciiReader, HeaderAndOneDataLine) {
    ReadBoth(Lines({"Item,Date,Value,N", "Approve,6/30/1995,61,1000"}));
    EXPECT_EQ(st.Ascii.DataLineCount, 1);
    EXPECT_EQ(st.Settings.BeginDate, SerialFromDate(1995, 6, 30));
    // With a single data line the earliest and the latest date are the same.
    EXPECT_EQ(st.Settings.EndDate, st.Settings.BeginDate);
    EXPECT_EQ(st.Obs.ObsName(1), "Approve");
}

TEST_F(AsciiReader, FirstLineIsDataWhenItsDateFieldHoldsASeparator) {
    // The second field of the first line holds "/", which marks it as a date and the line as data.
    // Each line has three spaces, enough to make space the delimiter.
    ReadBoth(Lines({"Approve 1/15/1990 55 100", "Approve 2/15/1990 56 100"}));
    EXPECT_EQ(st.Ascii.FieldDelimiter, " ");
    EXPECT_FALSE(st.Ascii.HasHeaderLine);
    EXPECT_EQ(st.Ascii.DataLineCount, 2);
    EXPECT_EQ(st.Obs.ObsValue(1), 55.0f);
    EXPECT_EQ(st.Obs.ObsValue(2), 56.0f);
}

TEST_F(AsciiReader, TabFileWhoseFirstNameHasThreeSpacesIsReadWithSpaces) {
    // Space is tried first, so the name is cut at its first space and "approval" becomes the
    // date field: the first line reads as a header and the next line cannot be read.
    const Failure f = FirstPassFailure(Lines({"Job approval of president\t1/15/1990\t55\t100",
                                              "Job approval of president\t2/15/1990\t56\t100"}));
    // The delimiter and the header flag are set before the data lines are read, so they can still
    // be checked after the failure.
    EXPECT_EQ(st.Ascii.FieldDelimiter, " ");
    EXPECT_TRUE(st.Ascii.HasHeaderLine);
    EXPECT_EQ(f.Title(), "Read error in Module PreRead");
    EXPECT_NE(f.Text().find(st.Settings.InputPath + ", data line 1 (line 2 of the file)"), std::string::npos) << f.Text();
    EXPECT_NE(f.Text().find("\"approval\""), std::string::npos) << f.Text();
}

TEST_F(AsciiReader, TabFileWithoutSpacesUsesTab) {
    // With no space in the first line, space cannot be the delimiter and the tabs are found
    // instead.
    ReadBoth(Lines({"Item\tDate\tValue\tN", "Approve\t1/15/1990\t55\t100"}));
    EXPECT_EQ(st.Ascii.FieldDelimiter, "\t");
    EXPECT_EQ(st.Obs.ObsName(1), "Approve");
}

TEST_F(AsciiReader, NumberOfCases) {
    struct Case {
        const char* line;
        int cases;
    };
    // An empty count, or one that rounds to 0, becomes 1000. Halves go to the even neighbour, so
    // 849.5 and 850.5 both give 850. Negative counts are kept, and the range is that of a 32-bit
    // int.
    const Case cases[] = {
        {"Approve,1/15/1990,55.5,", 1000},  // third delimiter ends the line
        {"Approve,1/15/1990,55.5,0", 1000},
        {"Approve,1/15/1990,55.5,0.4", 1000},  // rounds to 0
        {"Approve,1/15/1990,55.5,1", 1},
        {"Approve,1/15/1990,55.5, 850 ", 850},
        {"Approve,1/15/1990,55.5,849.5", 850},  // halves to even
        {"Approve,1/15/1990,55.5,850.5", 850},
        {"Approve,1/15/1990,55.5,32767", 32767},
        {"Approve,1/15/1990,55.5,-40", -40},
        {"Approve,1/15/1990,55.5,-32768", -32768},
        {"Approve,1/15/1990,55.5,40816", 40816},  // past 16 bits: an online panel's sample
        {"Approve,1/15/1990,55.5,2147483647", 2147483647},
        {"Approve,1/15/1990,55.5,-2147483648", -2147483648},
    };
    for (const Case& c : cases) {
        // The line's date field holds "/", so no copy is taken for a header and the three copies
        // give three records, of which the first is checked.
        ReadBoth(Lines({c.line}) + Lines({c.line}) + Lines({c.line}));
        ASSERT_EQ(st.Obs.ObsCases.Size(), 3) << c.line;
        EXPECT_EQ(st.Obs.ObsCases(1), c.cases) << c.line;
    }
}

TEST_F(AsciiReader, QuotedNameAndDateFields) {
    // The first line has no spaces, so the spaces around the quotes below cannot make space the
    // delimiter.
    ReadBoth(Lines({"Item,Date,Value,N", "  \"Approve\"  , \"1/15/1990\" ,55,100"}));
    EXPECT_EQ(st.Ascii.FieldDelimiter, ",");
    // Blanks outside the quotes and the quotes themselves are removed from both the name and the
    // date; the value and count fields get no such treatment of quotes, as BadLines shows.
    EXPECT_EQ(st.Obs.ObsName(1), "Approve");
    EXPECT_EQ(st.Obs.ObsDate(1), static_cast<float>(SerialFromDate(1990, 1, 15)));
}

TEST_F(AsciiReader, SpacesAroundQuotesInTheFirstLineMakeSpaceTheDelimiter) {
    // The empty text before the first space is the name and the next empty text the date, so
    // the first line reads as a header line and the second cannot be read.
    const Failure f = FirstPassFailure(Lines({"  \"Approve\"  ,1/15/1990,55,100", "  \"Approve\"  ,1/16/1990,55,100"}));
    EXPECT_EQ(st.Ascii.FieldDelimiter, " ");
    EXPECT_TRUE(st.Ascii.HasHeaderLine);
    EXPECT_NE(f.Text().find("data line 1 (line 2 of the file): the date field \"\" holds neither"), std::string::npos)
        << f.Text();
}

TEST_F(AsciiReader, QuotedNameWithDelimiterInsideQuotesSplitsTheFields) {
    // Quotes do not protect a delimiter in an ASCII file. The line is cut at the comma inside the
    // name, so the second half of the name lands in the date field and is refused there.
    const Failure f = FirstPassFailure(Lines({"Item,Date,Value,N", "\"Approve, strongly\",1/15/1990,30,100"}));
    EXPECT_NE(f.Text().find("the date field \"strongly\""), std::string::npos) << f.Text();
}

TEST_F(AsciiReader, ReadingStopsAtTheFirstEmptyLine) {
    // What follows the empty line would show if it were read: a date in 2001 would move EndDate,
    // and the last line would be a failure.
    std::string afterTen = NumberedLines(10) + "\n" + "Later,1/1/2001,1,1\nnot a data line\n";
    ReadBoth(afterTen);
    EXPECT_EQ(st.Ascii.DataLineCount, 10);
    EXPECT_EQ(st.Settings.EndDate, SerialFromDate(1990, 1, 11));
    EXPECT_EQ(ui.counts.back(), " 10 Cases");
    // Events run at every tenth data line, so ten lines give one.
    EXPECT_EQ(ui.events, 1);

    // Two more files with states of their own: one ends after its last data line, the other has an
    // empty line there. Both must give the same count, dates and progress texts.
    RunState plain;
    ScriptedDialogs plainUi;
    plain.UI = &plainUi;
    plain.Settings.InputPath = dir.Write("plain.txt", NumberedLines(10));
    PreRead(plain);
    RunState blankAtEnd;
    ScriptedDialogs blankUi;
    blankAtEnd.UI = &blankUi;
    blankAtEnd.Settings.InputPath = dir.Write("blank.txt", NumberedLines(10) + "\n");
    PreRead(blankAtEnd);
    EXPECT_EQ(blankAtEnd.Ascii.DataLineCount, plain.Ascii.DataLineCount);
    EXPECT_EQ(blankAtEnd.Settings.BeginDate, plain.Settings.BeginDate);
    EXPECT_EQ(blankAtEnd.Settings.EndDate, plain.Settings.EndDate);
    EXPECT_EQ(blankUi.counts, plainUi.counts);
}

// The stop at an empty line stays; the lines with text after it are counted in a note.
TEST(AsciiReaderNotes, AnEmptyLineBeforeMoreDataIsNotedWithTheLinesNotRead) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;  // a piece of the note's text; nullptr: no note
    };
    const Case cases[] = {
        {"two lines after line 11", NumberedLines(10) + "\n" + "Later,1/1/2001,1,1\nnot a data line\n",
         "stopped at its empty line 11; the 2 lines with text after it were not read"},
        {"one line after blank ones", "Item,Date,Value,N\n" + NumberedLines(3) + "\n\n\r\nLate,1/1/2001,1,1",
         "stopped at its empty line 5; the 1 line with text after it was not read"},
        {"a blank line at the end", NumberedLines(10) + "\n", nullptr},
        {"only blank lines after", NumberedLines(4) + "\n\n\n", nullptr},
        {"no blank line", NumberedLines(4), nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ScriptedDialogs ui;
        // A fresh state and dialogs for each case, so that the single note expected below can only
        // come from this read.
        RunState st;
        st.UI = &ui;
        st.Settings.InputPath = dir.Write("poll.txt", c.bytes);
        PreRead(st);
        if (c.expected == nullptr) {
            EXPECT_TRUE(st.Notes.empty()) << c.what;
            // Leaves the case here, since there is no first note for the checks below to look at.
            continue;
        }
        ASSERT_EQ(st.Notes.size(), 1u) << c.what;
        EXPECT_EQ(st.Notes[0].Kind, NoteKind::AsciiEmptyLine);
        EXPECT_NE(st.Notes[0].Text.find(c.expected), std::string::npos) << st.Notes[0].Text;
        EXPECT_NE(st.Notes[0].Text.find(st.Settings.InputPath), std::string::npos) << st.Notes[0].Text;
        // Shown to the front end as it is recorded.
        ASSERT_EQ(ui.notes.size(), 1u) << c.what;
        EXPECT_EQ(ui.notes[0].Text, st.Notes[0].Text);
    }
}

TEST_F(AsciiReader, CountIsShownPerDataLineAndEventsRunEveryTenth) {
    UseFile("Item,Date,Value,N\n" + NumberedLines(25));
    PreRead(st);
    std::vector<std::string> expected;
    // The header line shows no count: 25 data lines give " 1" to " 25", and the closing " 25
    // Cases" makes 26 texts.
    for (int i = 1; i <= 25; ++i) expected.push_back(" " + std::to_string(i));
    expected.push_back(" 25 Cases");
    EXPECT_EQ(ui.counts, expected);
    EXPECT_EQ(ui.events, 2);
}

TEST_F(AsciiReader, CancelDuringTheFirstPassEndsIt) {
    UseFile(NumberedLines(30));
    ui.cancelAtEvent = 2;
    EXPECT_THROW(PreRead(st), Cancelled);
    EXPECT_EQ(st.Ascii.DataLineCount, 20);
}

TEST_F(AsciiReader, LinesEndingWithCrLf) {
    ReadBoth("Item,Date,Value,N\r\nApprove,1/15/1990,55.5,\r\nApprove,1/16/1990,55.5,70\r\n");
    EXPECT_TRUE(st.Ascii.HasHeaderLine);
    EXPECT_EQ(st.Ascii.DataLineCount, 2);
    // The CR is no part of the last field: the count before it is still empty and becomes 1000,
    // and the 70 on the next line is read as a number.
    EXPECT_EQ(st.Obs.ObsCases(1), 1000);
    EXPECT_EQ(st.Obs.ObsCases(2), 70);
}

TEST_F(AsciiReader, DelimiterErrors) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {Lines({"Item,Date,Value,N", "A,1/1/1990,1,1", "A,1/2/1990,1,1", "A,1/3/1990,1,1", "A,1/15/1990", "A,1/5/1990,1,1"}),
         "Delimiter error reading line: 4A,1/15/1990"},
        {Lines({"A,1/1/1990,1,1", "A,1/2/1990,1,1", "A,1/3/1990,1,1", "A,1/4/1990;1;1"}),
         "Delimiter error reading line: 4A,1/4/1990;1;1"},
        {Lines({"A,1/1/1990,1,1", "A;1/2/1990;1;1"}), "Delimiter error reading line: 2A;1/2/1990;1;1"},
        {Lines({"Item;Date;Value;N", "A;1/1/1990;1;1"}), "Delimiter error reading line: 0Item;Date;Value;N"},
        {Lines({"Item,Date Value,N"}), "Delimiter error reading line: 0Item,Date Value,N"},
        // An empty file, or one of blank lines only, is named so (PATH: the file read).
        {"", "Delimiter error reading line: 0\nPATH is empty."},
        {" \r\n\n\t\n", "Delimiter error reading line: 0 \nPATH holds only blank lines."},
        {"\nA,1/1/1990,1,1\n", "Delimiter error reading line: 0"},
        // The line's control bytes are shown escaped, and a long line is cut with its length.
        {Lines({"A,1/1/1990,1,1", "B\x1b[2J\a;x\x01y"}), "Delimiter error reading line: 2B\\x1b[2J\\x07;x\\x01y"},
        {Lines({"A,1/1/1990,1,1", std::string(5000, 'x')}),
         "Delimiter error reading line: 2" + std::string(200, 'x') + "... (5000 characters)"},
    };
    for (const Case& c : cases) {
        const Failure f = FirstPassFailure(c.bytes);
        std::string text = c.text;
        // The path is known only once the file has been written, so the expected text carries the
        // word PATH, replaced here in a copy. Texts without it stay as they are.
        if (const std::size_t at = text.find("PATH"); at != std::string::npos) text.replace(at, 4, st.Settings.InputPath);
        EXPECT_EQ(f.Title(), "Read error in Module PreRead");
        EXPECT_EQ(f.Text(), text);
    }
}

TEST_F(AsciiReader, OnlyAHeaderLineIsNoData) {
    // The header itself passes, so this failure comes from finding nothing after it and is worded
    // differently from a delimiter error.
    const Failure f = FirstPassFailure(Lines({"Item,Date,Value,N"}));
    EXPECT_NE(f.Text().find(st.Settings.InputPath), std::string::npos);
    EXPECT_NE(f.Text().find("no data lines"), std::string::npos);
}

TEST_F(AsciiReader, FileThatCannotBeOpenedIsNamed) {
    st.Settings.InputPath = dir.File("missing.txt");
    try {
        PreRead(st);
        FAIL();
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find(dir.File("missing.txt")), std::string::npos) << f.Text();
    }
    // The second pass is called here without a finished first pass, so the delimiter and count
    // that PreRead would have left are set by hand; the missing file is then what makes it fail.
    st.Ascii.FieldDelimiter = ",";
    st.Ascii.AsciiRecordCount = 1;
    EXPECT_THROW(LoadAsciiRecords(st), Failure);
}

// A bad data line, as the second line of a file with a header line: both passes name the file,
// the data line, the field and its text.
struct BadLine {
    std::string line;
    // Pieces that must each appear in the message, whatever the wording around them.
    std::vector<std::string> named;
};

std::vector<BadLine> BadLines() {
    // The text before the count is 21 characters long, so 32768 - 21 ones make a line one past the
    // limit of 32767. 3000000000 is a number but too large for 32 bits, as is 2147483647.5 once
    // rounded; 400 ones are refused as no number at all. The count field runs to the end of the
    // line, so "100,extra" is one field.
    return {
        {"Approve,19900115,55,100", {"date field \"19900115\"", "neither \"-\" nor \"/\""}},
        {"Approve,,55,100", {"date field \"\"", "neither"}},
        {"Approve,13/45/1990,55,100", {"date field \"13/45/1990\"", "not a date"}},
        {"Approve,2/29/1990,55,100", {"date field \"2/29/1990\"", "not a date"}},
        {"Approve,1/15/1990,abc,100", {"value field \"abc\"", "not a number"}},
        {"Approve,1/15/1990,,100", {"value field \"\"", "not a number"}},
        {"Approve,1/15/1990,\"55\",100", {"value field \"\"55\"\"", "not a number"}},
        {"Approve,1/15/1990,55,many", {"number of cases \"many\"", "not a number"}},
        {"Approve,1/15/1990,55,100,extra", {"number of cases \"100,extra\"", "not a number"}},
        {"Approve,1/15/1990,55,3000000000", {"number of cases \"3000000000\"", "32 bits"}},
        {"Approve,1/15/1990,55,-2147483649", {"number of cases \"-2147483649\"", "32 bits"}},
        {"Approve,1/15/1990,55,2147483647.5", {"number of cases \"2147483647.5\"", "32 bits"}},
        {"Approve,1/15/1990,55," + std::string(32768 - 21, '1'), {"32768 characters", "32767"}},
        {"Approve,1/15/1990,55," + std::string(400, '1'), {"number of cases \"1111", "...\"", "not a number"}},
        {"Approve,1/15/1990,5\x1b]0;x\a5,100", {"value field \"5\\x1b]0;x\\x075\"", "not a number"}},
        {"Approve,1/15/1990,2e19,100", {"value field \"2e19\"", "outside -1e18 to 1e18"}},
        {"Approve,1/15/1990,-3.4e38,100", {"value field \"-3.4e38\"", "outside -1e18 to 1e18"}},
    };
}

TEST_F(AsciiReader, BadDataLinesFailInTheFirstPass) {
    for (const BadLine& b : BadLines()) {
        const Failure f = FirstPassFailure(Lines({"Item,Date,Value,N", "Approve,1/1/1990,50,100", b.line}));
        EXPECT_EQ(f.Title(), "Read error in Module PreRead");
        EXPECT_NE(f.Text().find(st.Settings.InputPath + ", data line 2 (line 3 of the file)"), std::string::npos)
            << f.Text();
        for (const std::string& n : b.named) EXPECT_NE(f.Text().find(n), std::string::npos) << f.Text();
    }
}

TEST_F(AsciiReader, BadDataLinesFailInTheSecondPassWhenTheFileChanged) {
    for (const BadLine& b : BadLines()) {
        // Three good lines of the same count as the file that replaces them, so the second pass
        // meets the bad line itself and not a file that ends too soon.
        UseFile(Lines({"Approve,1/1/1990,50,100", "Approve,1/2/1990,50,100", "Approve,1/3/1990,50,100"}));
        PreRead(st);
        st.Ascii.AsciiRecordCount = st.Ascii.DataLineCount;
        // The swap comes after the first pass, which therefore never sees the bad line. The count
        // and the delimiter in st are still those of the old file.
        UseFile(Lines({"Approve,1/1/1990,50,100", b.line, "Approve,1/3/1990,50,100"}));
        try {
            LoadAsciiRecords(st);
            ADD_FAILURE() << b.line;
        } catch (const Failure& f) {
            EXPECT_EQ(f.Title(), "Read error in Module ReadAsciiFile");
            EXPECT_NE(f.Text().find(st.Settings.InputPath + ", data line 2:"), std::string::npos) << f.Text();
            for (const std::string& n : b.named) EXPECT_NE(f.Text().find(n), std::string::npos) << f.Text();
        }
    }
}

TEST_F(AsciiReader, ValuesUpToTheLargestAreRead) {
    // The limits themselves are allowed: 1e18 and -1e18 are read, while BadLines has 2e19 refused.
    // Very small values such as 1e-30 are not turned into 0.
    ReadBoth(Lines({"A,1/1/1990,1e18,1", "A,1/2/1990,-1e18,1", "A,1/3/1990,1e-30,1"}));
    EXPECT_EQ(st.Obs.ObsValue(1), 1e18f);
    EXPECT_EQ(st.Obs.ObsValue(2), -1e18f);
    EXPECT_EQ(st.Obs.ObsValue(3), 1e-30f);
}

TEST_F(AsciiReader, ExactlyTheLongestLineIsRead) {
    // 21 characters and 32746 zeros make exactly 32767. The zeros are a valid count of 0, which is
    // read as 1000.
    const std::string longest = "Approve,1/15/1990,55," + std::string(32767 - 21, '0') ;
    ASSERT_EQ(longest.size(), 32767u);
    ReadBoth(Lines({longest}));
    EXPECT_EQ(st.Obs.ObsCases(1), 1000);
}

TEST_F(AsciiReader, SecondPassFailsOnAFileThatNowHasFewerLines) {
    UseFile(Lines({"Item,Date,Value,N", "A,1/1/1990,1,1", "A,1/2/1990,1,1", "A,1/3/1990,1,1"}));
    PreRead(st);
    // The count of 3 and the delimiter from this one first pass serve the three changed files
    // below.
    st.Ascii.AsciiRecordCount = st.Ascii.DataLineCount;
    const std::string path = st.Settings.InputPath;

    // One data line fewer than was counted. The message must give both numbers, so that the user
    // can see the file has changed between the passes.
    UseFile(Lines({"Item,Date,Value,N", "A,1/1/1990,1,1", "A,1/2/1990,1,1"}));
    try {
        LoadAsciiRecords(st);
        FAIL();
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find(path + " now ends after 2 data lines"), std::string::npos) << f.Text();
        EXPECT_NE(f.Text().find("counted 3"), std::string::npos) << f.Text();
    }
    UseFile(Lines({"Item,Date,Value,N", "A,1/1/1990,1,1", "", "A,1/3/1990,1,1"}));
    try {
        LoadAsciiRecords(st);
        FAIL();
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("empty line (line 3)"), std::string::npos) << f.Text();
    }
    // The last line now holds one comma where three delimiters are needed, so the second pass
    // gives the delimiter error itself, worded as in the first pass, with the number of the data
    // line.
    UseFile(Lines({"Item,Date,Value,N", "A,1/1/1990,1,1", "A,1/2/1990,1,1", "A,1/3/1990 1 1"}));
    try {
        LoadAsciiRecords(st);
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.Text(), "Delimiter error reading line: 3A,1/3/1990 1 1");
    }
}

// The second pass takes the first pass's records only for lines whose text is unchanged: a line
// edited in between, even to text of the same length, is read as it now stands; a second run
// reads the file again.
TEST_F(AsciiReader, SecondPassReadsTheLinesAsTheyNowStand) {
    struct Case {
        std::vector<std::string> now;
        std::vector<std::string> names;
        std::vector<float> values;
        std::vector<int> cases;
    };
    const std::vector<std::string> before = {"Item,Date,Value,N", "A,1/1/1990,1,10", "B,1/2/1990,2,20", "C,1/3/1990,3,30"};
    // The cases change one value, name or count without changing the line's length, then a value
    // that makes the line longer, then the order of the lines. A check by length or by line number
    // alone would miss some of these.
    const Case cases[] = {
        {before, {"A", "B", "C"}, {1, 2, 3}, {10, 20, 30}},
        {{"Item,Date,Value,N", "A,1/1/1990,1,10", "B,1/2/1990,7,20", "C,1/3/1990,3,30"}, {"A", "B", "C"}, {1, 7, 3}, {10, 20, 30}},
        {{"Item,Date,Value,N", "A,1/1/1990,1,10", "D,1/2/1990,2,20", "C,1/3/1990,3,30"}, {"A", "D", "C"}, {1, 2, 3}, {10, 20, 30}},
        {{"Item,Date,Value,N", "A,1/1/1990,1,10", "B,1/2/1990,2,29", "C,1/3/1990,3,30"}, {"A", "B", "C"}, {1, 2, 3}, {10, 29, 30}},
        {{"Item,Date,Value,N", "A,1/1/1990,1,10", "B,1/2/1990,2.5,20", "C,1/3/1990,3,30"}, {"A", "B", "C"}, {1, 2.5f, 3}, {10, 20, 30}},
        {{"Item,Date,Value,N", "C,1/3/1990,3,30", "B,1/2/1990,2,20", "A,1/1/1990,1,10"}, {"C", "B", "A"}, {3, 2, 1}, {30, 20, 10}},
    };
    for (const Case& c : cases) {
        UseFile(Lines(before));
        PreRead(st);
        st.Ascii.AsciiRecordCount = st.Ascii.DataLineCount;
        UseFile(Lines(c.now));
        // Runs the second pass twice after a single first pass: whatever the first run took over
        // from that pass must not be missing or changed in the second.
        for (int run = 1; run <= 2; ++run) {
            LoadAsciiRecords(st);
            ASSERT_EQ(st.Obs.ObsName.Size(), 3);
            for (std::size_t k = 0; k < 3; ++k) {
                // Records count from 1 and the vectors from 0. In c.now the header takes index 0,
                // so the line of record i is c.now[i].
                const int i = static_cast<int>(k) + 1;
                EXPECT_EQ(st.Obs.ObsName(i), c.names[k]) << c.now[k + 1] << ", run " << run;
                EXPECT_EQ(st.Obs.ObsValue(i), c.values[k]) << c.now[k + 1] << ", run " << run;
                EXPECT_EQ(st.Obs.ObsCases(i), c.cases[k]) << c.now[k + 1] << ", run " << run;
            }
            // A later step may reorder or rename the records; the next run starts from the file.
            st.Obs.ObsName.Set(1, "changed");
        }
    }
}

TEST_F(AsciiReader, DataLinesAtAndPastSixteenBitsAreAllRead) {
    // 32767 is the largest signed 16-bit number, 32768 the first past it, and 70000 is past the
    // unsigned range as well.
    for (const int lines : {32767, 32768, 70000}) {
        ReadBoth(NumberedLines(lines));
        EXPECT_EQ(st.Ascii.DataLineCount, lines);
        ASSERT_EQ(st.Obs.ObsName.Size(), lines);
        // The last record is checked by name, which shows that the end of the file was reached
        // with its records in order: for 32768 lines it is Item1, for 70000 it is Item0.
        EXPECT_EQ(st.Obs.ObsName(lines), "Item" + std::to_string(lines % 7));
    }
}

}  // namespace
}  // namespace serix

namespace serix {
namespace {

// A byte-order mark is no part of the first item's name, with or without a header line.
TEST_F(AsciiReader, AByteOrderMarkIsSkipped) {
    // The mark is a literal of its own: written together with the name, the A of Approve would be
    // taken as one more hexadecimal digit of the last escape.
    ReadBoth("\xEF\xBB\xBF" + Lines({"Approve,1/15/1990,55.5,1200", "Approve,3/2/1990,50,800"}));
    EXPECT_EQ(st.Ascii.DataLineCount, 2);
    EXPECT_EQ(st.Obs.ObsName(1), "Approve");
    EXPECT_EQ(st.Obs.ObsName(2), "Approve");
    // With a header line the mark stands before a column name, and the line must still be
    // recognised as a header.
    ReadBoth("\xEF\xBB\xBF" + Lines({"Item,Date,Value,N", "Approve,1/15/1990,55.5,1200"}));
    EXPECT_TRUE(st.Ascii.HasHeaderLine);
    EXPECT_EQ(st.Obs.ObsName(1), "Approve");
}

// A binary file chosen as ASCII is named for what it looks like; its bytes are not printed.
TEST_F(AsciiReader, ABinaryFileIsNamedForWhatItLooksLike) {
    // Bytes that contain NUL are built with an explicit length; a plain literal would end at the
    // first one.
    const struct {
        std::string bytes;
        const char* kind;
    } cases[] = {
        {std::string("PK\x03\x04\x14\x00\x00\x00", 8) + "[Content_Types].xml,a,b,c\x00xl/workbook.xml", "an Excel workbook (.xlsx)"},
        {std::string("PK\x03\x04\x14\x00\x00\x00", 8) + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet", "an OpenDocument spreadsheet"},
        {"<stata_dta><header><release>118</release>, , ,", "a Stata data set (.dta)"},
        {std::string("\x72\x02\x01\x00\x04\x00,a,b,c", 10), "a Stata data set (.dta)"},
        {std::string("$FL2@(#) SPSS DATA FILE,a,b,c\x00", 30), "an SPSS data file (.sav)"},
        {std::string("Item,Date,Value,N\n\x00\x01\x02,1/1/1990,5,5\n", 35), "a binary file"},
    };
    for (const auto& c : cases) {
        const Failure f = FirstPassFailure(c.bytes);
        EXPECT_EQ(f.Title(), "Read error in Module PreRead");
        EXPECT_NE(f.Text().find(st.Settings.InputPath + " is not a text file: it looks like " + c.kind), std::string::npos)
            << f.Text();
        // find with the character itself looks through the whole string, past any NUL, which a
        // comparison as C text would not do.
        EXPECT_EQ(f.Text().find('\0'), std::string::npos);
    }
}

// A .csv file whose first line names its columns, failing in its first lines, says what to use.
TEST_F(AsciiReader, ACsvFileWithNamedColumnsIsPointedToTheCsvKind) {
    // The second column is topic, so read by position the "1" stands where the date belongs. The
    // first line passes as a header, and the data line fails on a date without "-" or "/".
    const std::string named = Lines({"varname,topic,date,value,n", "Approve,1,1990-01-15,55.5,1200"});
    const std::string unnamed = Lines({"a,b,c,d,e", "Approve,1,1990-01-15,55.5,1200"});
    const std::string hint = "read it as CSV with named columns (--kind csv in serix-batch";
    // The hint needs both a name ending in .csv and column names that are recognised; the second
    // and third files each lack one of the two, so they fail without it.
    for (const auto& [name, bytes, hinted] : {std::tuple{"poll.csv", named, true}, std::tuple{"poll.txt", named, false},
                                               std::tuple{"poll.csv", unnamed, false}}) {
        st.Settings.InputPath = dir.Write(name, bytes);
        try {
            PreRead(st);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.Text().find(hint) != std::string::npos, hinted) << name << ": " << f.Text();
        }
    }
    // serix-batch's words name both front ends' choices, as before; the window's only its file type.
    st.Settings.InputPath = dir.Write("poll.csv", named);
    // Compared with the end of the message, so the reason for the failure that stands before it
    // may vary.
    const std::string both = " (--kind csv in serix-batch, the file type \"CSV File with Column Names\" in the window).";
    const Failure batch = testing::FailureOf([&] { PreRead(st); });
    EXPECT_EQ(batch.Text().substr(batch.Text().size() - both.size()), both) << batch.Text();
    // Only the wording changes: the same file is read again, and the hint now names the window's
    // file type and no command-line flag.
    st.Settings.KindChoice = KindWording::FileType;
    const Failure window = testing::FailureOf([&] { PreRead(st); });
    const std::string type = " (the file type \"CSV File with Column Names *.csv\").";
    EXPECT_EQ(window.Text().substr(window.Text().size() - type.size()), type) << window.Text();
    EXPECT_EQ(window.Text().find("--kind"), std::string::npos) << window.Text();
}

// An ASCII file is read by position: a header naming the fields in another order is refused, so
// that its numbers of cases are not read as values; names in their own places, or names the
// recognition does not know, read as before.
TEST_F(AsciiReader, AHeaderThatNamesTheFieldsOutOfPlaceIsRefused) {
    // Read by position, the first row would give the value 1200 and, from 55.5 rounded to even, 56
    // cases: plausible numbers that no later check of a field would refuse.
    const std::string rows = "Approve,1990-01-15,1200,55.5\nApprove,1990-02-15,800,50\n";
    // The names are recognised in either letter case, inside quotes and after a byte-order mark.
    // One name out of its place is enough: in the last header, value stands first.
    for (const char* header : {"variable,date,n,value", "\xEF\xBB\xBF\"varname\",\"date\",\"ncases\",\"index\"",
                               "Item,Date,N,Value", "value,date,pct,n"}) {
        SCOPED_TRACE(header);
        const Failure f = FirstPassFailure(std::string(header) + "\n" + rows);
        EXPECT_EQ(f.Title(), "Read error in Module PreRead");
        EXPECT_EQ(f.Text().rfind(st.Settings.InputPath + ", line 1: its column names put ", 0), 0u) << f.Text();
        EXPECT_NE(f.Text().find("but an ASCII file is read by position: item name, date, value, number of cases. "
                                "Read it as CSV with named columns (--kind csv"),
                  std::string::npos)
            << f.Text();
    }
    // The message gives each misplaced name with its meaning and the place where it stands, so the
    // user can see what would have been mixed up.
    EXPECT_NE(FirstPassFailure("variable,date,n,value\n" + rows).Text().find("\"n\" (the number of cases) third, "
                                                                           "\"value\" (the value) fourth,"),
              std::string::npos);
    // The window names its file type only.
    st.Settings.KindChoice = KindWording::FileType;
    const std::string window = FirstPassFailure("variable,date,n,value\n" + rows).Text();
    const std::string type = " Read it as CSV with named columns (the file type \"CSV File with Column Names *.csv\").";
    EXPECT_EQ(window.substr(window.size() - type.size()), type) << window;
    // These are accepted and read by position whatever the names say: under "name,when,n_resp,pct"
    // the third field, 55.5, is still the value and the fourth the number of cases.
    for (const char* header : {"Item,Date,Value,N", "VARNAME,date,index,ncases", "name,when,n_resp,pct", "varname,date,value,cases"}) {
        SCOPED_TRACE(header);
        ReadBoth(std::string(header) + "\nApprove,1990-01-15,55.5,1200\n");
        EXPECT_EQ(st.Obs.ObsValue(1), 55.5f);
        EXPECT_EQ(st.Obs.ObsCases(1), 1200);
    }
}

}  // namespace
}  // namespace serix
