// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/worksheet_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "input/record_dates.h"
#include "platform/failure.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/worksheet_writer.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;
using testing::TempDir;
using testing::WorksheetWriter;

// Feeds hand-built worksheet bytes to the reader and checks the records, column names, date range,
// prompts and captions that come out. WorksheetWriter chains records into bytes, ReadWorksheetData
// turns them into a RunState, and ScriptedDialogs supplies answers and keeps what was asked and
// shown. Cells are written column first, then row, both from 0, with the headers in row 0, so
// sheet row n becomes record n. Tests that loop over several sheets use a new RunState for each,
// so that results cannot carry over.
constexpr const char* kPath = "/surveys/poll.wk1";
// A cell with this number is a missing reading. Tests look for it with IsMissingReading, since NaN
// never equals anything.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A sheet with the four known headers in row 0 (columns A to D) and the given range.
WorksheetWriter FourColumnSheet(int lastRow, int lastColumn = 3) {
    // The beginning record, the range and the four labels take 6 + 12 + 19 + 15 + 16 + 12 = 80
    // bytes, so what a test appends next is record 7 at byte offset 80. End is left to the caller,
    // who adds cells first.
    WorksheetWriter w;
    w.Begin().Range(lastColumn, lastRow);
    w.Label(0, 0, "Variable").Label(1, 0, "Date").Label(2, 0, "Value").Label(3, 0, "N");
    return w;
}

// Gives each test an empty run state wired to scripted dialogs. With no answers set, a prompt ends
// in Cancelled.
class WorksheetReader : public ::testing::Test {
protected:
    // The state only points at the dialogs. ui is declared before st, so it is built first and
    // outlives it.
    WorksheetReader() { st.UI = &ui; }

    void Read(const WorksheetWriter& w) { ReadWorksheetData(st, w.Bytes(), kPath); }

    ScriptedDialogs ui;
    RunState st;
};

TEST_F(WorksheetReader, HeadersAndOneRecordWithoutPrompt) {
    WorksheetWriter w = FourColumnSheet(1);
    w.Label(0, 1, "ABC").Number(1, 1, 36526).Number(2, 1, 55.5).Number(3, 1, 0).End();
    Read(w);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(st.Obs.NumRecords, 1);
    EXPECT_EQ(st.Obs.ObsName(1), "ABC");
    EXPECT_EQ(st.Obs.ObsDate(1), 36526.0f);
    EXPECT_EQ(st.Obs.ObsValue(1), 55.5f);
    // The cases cell holds exactly 0, which is read as 1000.
    EXPECT_EQ(st.Obs.ObsCases(1), 1000);
    EXPECT_EQ(st.Columns.NumColumns, 4);
    EXPECT_EQ(st.Columns.FirstColumn, 0);
    // Header names are kept in lower case, so "Variable" is found as variable and "N" as n.
    EXPECT_EQ(st.Columns.ColumnNames, (std::vector<std::string>{"variable", "date", "value", "n"}));
    EXPECT_EQ(st.Settings.BeginDate, 36526);
    EXPECT_EQ(st.Settings.EndDate, 36526);
    ASSERT_EQ(ui.captions.size(), 1u);
    EXPECT_EQ(ui.captions[0], std::string("1 Cases read from file: ") + kPath);
}

// Every cell kind, unknown records between the cells, a blank row inside the range, rows past
// the data, a column without a header, and no end-of-file record (read to the end).
TEST_F(WorksheetReader, CellKindsBlankRowsAndUnknownRecords) {
    WorksheetWriter w;
    // The range ends at row 10 although the cells below stop at row 8, which leaves two empty rows
    // at the end.
    w.Begin(1028).Record(0x07, std::string(31, '\x01')).Range(4, 10);
    w.Label(0, 0, "VarName").Label(1, 0, "DATE").Label(3, 0, "pctLeft").Label(4, 0, "NCases", '^');
    w.Record(0x24, "\x05");
    for (int row = 1; row <= 8; ++row) {
        if (row == 4) continue;  // a blank row
        w.Label(0, row, row <= 4 ? "Approve" : "Right track", '"');
        // An integer cell holds a signed 16-bit value, at most 32767, so these dates stay just
        // under that.
        w.Integer(1, row, static_cast<std::int16_t>(32000 + row));  // 1987
        w.Number(2, row, 1000 + row);  // the column without a header feeds nothing
        if (row == 2)
            w.Formula(3, row, 47.25);
        else
            w.Number(3, row, 40 + row);
        w.Integer(4, row, static_cast<std::int16_t>(100 * row));
        w.Record(0x33, "");
    }
    Read(w);
    EXPECT_TRUE(ui.asked.empty());
    // The count comes from the range's last row, not from the cells found: rows 4, 9 and 10 are
    // records without content.
    EXPECT_EQ(st.Obs.NumRecords, 10);
    EXPECT_EQ(st.Columns.NumColumns, 5);
    // Column C keeps its place under an empty name, so pctleft is still at index 3.
    EXPECT_EQ(st.Columns.ColumnNames, (std::vector<std::string>{"varname", "date", "", "pctleft", "ncases"}));
    EXPECT_EQ(st.Obs.ObsName(1), "Approve");
    EXPECT_EQ(st.Obs.ObsName(8), "Right track");
    EXPECT_EQ(st.Obs.ObsDate(3), 32003.0f);
    EXPECT_EQ(st.Obs.ObsValue(2), 47.25f);  // the formula's current value
    EXPECT_EQ(st.Obs.ObsValue(3), 43.0f);
    EXPECT_EQ(st.Obs.ObsCases(8), 800);
    // Without a cases cell the count stays 0; the 1000 is given only for a cell that holds zero.
    for (int row : {4, 9, 10}) {
        EXPECT_EQ(st.Obs.ObsName(row), "") << row;
        EXPECT_TRUE(IsMissingReading(st.Obs.ObsDate(row))) << row;
        EXPECT_FALSE(HasReading(st.Obs, row)) << row;
        EXPECT_EQ(st.Obs.ObsCases(row), 0) << row;
    }
    // Records without a reading leave the date range alone, so it runs from row 1 (32001) to row 8
    // (32008).
    EXPECT_EQ(st.Settings.BeginDate, 32001);
    EXPECT_EQ(st.Settings.EndDate, 32008);
    EXPECT_EQ(ui.captions.back(), std::string("10 Cases read from file: ") + kPath);
}

// Headers come from the whole sheet before any record is read: cells stored column by column
// give the same records, and a late header still names its column.
TEST_F(WorksheetReader, CellOrderDoesNotMatter) {
    WorksheetWriter w;
    w.Begin().Range(3, 2);
    // Column D comes first, with its label after its numbers, so the meaning of 500 is not known
    // when its cell is met.
    w.Number(3, 1, 500).Number(3, 2, 600).Label(3, 0, "n");
    w.Number(2, 1, 51).Number(2, 2, 52).Label(2, 0, "value");
    w.Number(1, 1, 36526).Number(1, 2, 36527).Label(1, 0, "date");
    w.Label(0, 1, "A").Label(0, 2, "B").Label(0, 0, "variable").End();
    Read(w);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(st.Obs.ObsName(2), "B");
    EXPECT_EQ(st.Obs.ObsDate(2), 36527.0f);
    EXPECT_EQ(st.Obs.ObsValue(1), 51.0f);
    EXPECT_EQ(st.Obs.ObsCases(1), 500);
    EXPECT_EQ(st.Obs.ObsCases(2), 600);
}

// Columns: A variable, B date, C "extra", D without header (row 0 empty), E value; the cases
// come from C (300) or D (400), whichever the answer picks.
WorksheetWriter SheetWithoutCasesHeader() {
    WorksheetWriter w;
    w.Begin().Range(4, 1);
    w.Label(0, 0, "variable").Label(1, 0, "date").Label(2, 0, "Extra").Label(4, 0, "value");
    // C and D hold different numbers, so the count read back tells which column was picked.
    w.Label(0, 1, "ABC").Number(1, 1, 36526).Integer(2, 1, 300).Integer(3, 1, 400).Number(4, 1, 55.5).End();
    return w;
}

// An answer becomes a column index by subtracting one and then rounding, with halves going to the
// even number. 4 gives 3; 2.5 gives 1.5 and so 2; 3.5 gives 2.5 and also 2. Rounding first would
// turn 3.5 into column 3 and the count into 400.
TEST_F(WorksheetReader, MissingCasesHeaderIsAskedForWithColumnsNumberedFromOne) {
    struct Case {
        const char* answer;
        int column;
        int cases;
    };
    for (const Case& c : {Case{"4", 3, 400}, Case{"2.5", 2, 300}, Case{"3.5", 2, 300}}) {
        ScriptedDialogs script;
        script.answers = {c.answer};
        RunState fresh;
        fresh.UI = &script;
        ReadWorksheetData(fresh, SheetWithoutCasesHeader().Bytes(), kPath);
        ASSERT_EQ(script.asked.size(), 1u) << c.answer;
        // The list covers the whole width of the sheet in order. Number 4 stands alone because
        // column D has no label, but it must be offered, as it can hold the cases.
        EXPECT_EQ(script.asked[0].prompt,
                  "Serix did not find a column label for N. Enter a number from this list or cancel to abort:\r\n"
                  "\r\n1  variable\r\n2  date\r\n3  extra\r\n4  \r\n5  value");
        EXPECT_EQ(script.asked[0].title, "Column Headers");
        // column serves only the message; the count is what proves the choice.
        EXPECT_EQ(fresh.Obs.ObsCases(1), c.cases) << c.answer << " selects column " << c.column;
        EXPECT_EQ(fresh.Obs.ObsValue(1), 55.5f);
    }
}

TEST_F(WorksheetReader, CancelledPromptEndsTheRun) {
    // No answer is scripted, so the prompt counts as cancelled and the exception leaves the reader
    // as Cancelled, not as a Failure about the file.
    EXPECT_THROW(Read(SheetWithoutCasesHeader()), Cancelled);
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_TRUE(ui.captions.empty());
}

// Rows 1 to 8 each try one form of cases cell; row 9 puts unexpected kinds of cell in the other
// columns.
TEST_F(WorksheetReader, CellsFeedOnlyTheirFieldAndNotANumberIsMissing) {
    WorksheetWriter w = FourColumnSheet(9);
    // cases writes the cell under test into the given row, and expected is the count the reader
    // should store.
    struct Row {
        std::function<void(WorksheetWriter&, int)> cases;
        int expected;
    };
    // Only an exact zero becomes 1000: 0.4 is not zero, and rounds to 0 afterwards. Halves go to
    // the even number, so 2.5 gives 2, 3.5 gives 4 and -7.5 gives -8. A label leaves the count at
    // 0.
    const std::vector<Row> cases = {
        {[](WorksheetWriter& x, int r) { x.Integer(3, r, 0); }, 1000},
        {[](WorksheetWriter& x, int r) { x.Number(3, r, 0.0); }, 1000},
        {[](WorksheetWriter& x, int r) { x.Number(3, r, 0.4); }, 0},
        {[](WorksheetWriter& x, int r) { x.Number(3, r, 2.5); }, 2},
        {[](WorksheetWriter& x, int r) { x.Number(3, r, 3.5); }, 4},
        {[](WorksheetWriter& x, int r) { x.Formula(3, r, -7.5); }, -8},
        {[](WorksheetWriter& x, int r) { x.Integer(3, r, -32768); }, -32768},
        {[](WorksheetWriter& x, int r) { x.Label(3, r, "many"); }, 0},
    };
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        // Row 0 holds the headers, so case i is in row i + 1, which is also its record number.
        const int row = i + 1;
        w.Label(0, row, "S").Number(1, row, 36526 + row).Number(2, row, 50);
        cases[static_cast<std::size_t>(i)].cases(w, row);
    }
    // Row 9: a number in the name column, NaN as date, a label as value.
    w.Number(0, 9, 12).Number(1, 9, kNaN).Label(2, 9, "n/a").Integer(3, 9, 10).End();
    Read(w);
    for (int i = 0; i < static_cast<int>(cases.size()); ++i)
        EXPECT_EQ(st.Obs.ObsCases(i + 1), cases[static_cast<std::size_t>(i)].expected) << "row " << i + 1;
    // A numbered item is named by its number, not pooled with every other one under no name.
    EXPECT_EQ(st.Obs.ObsName(9), "12");
    // A NaN date and a label in the value column both leave the reading missing. Neither ends the
    // read, and the cases of the same row are still taken.
    EXPECT_TRUE(IsMissingReading(st.Obs.ObsDate(9)));
    EXPECT_TRUE(IsMissingReading(st.Obs.ObsValue(9)));
    EXPECT_EQ(st.Obs.ObsCases(9), 10);

    // NaN as a value makes the record missing too, and it does not widen the date range.
    WorksheetWriter v = FourColumnSheet(2);
    // Date 100 lies before 36526, so it would become BeginDate if this record counted.
    v.Label(0, 1, "S").Number(1, 1, 100).Number(2, 1, kNaN).Integer(3, 1, 5);
    v.Label(0, 2, "S").Number(1, 2, 36526).Number(2, 2, 1).Integer(3, 2, 5).End();
    RunState other;
    ReadWorksheetData(other, v.Bytes(), kPath);
    EXPECT_FALSE(HasReading(other.Obs, 1));
    EXPECT_EQ(other.Settings.BeginDate, 36526);
}

// Row 1 holds exactly 1e18 and passes, so the limit is inclusive and the failure names row 2. 3e30
// would fit a 32-bit float, whose largest value is about 3.4e38; it is the limit that refuses it,
// not the conversion.
TEST_F(WorksheetReader, ValuesBeyondTheLargestAreRefusedNamingTheCell) {
    WorksheetWriter w = FourColumnSheet(2);
    w.Label(0, 1, "S").Number(1, 1, 36526).Number(2, 1, 1e18).Integer(3, 1, 5);
    w.Label(0, 2, "S").Number(1, 2, 36527).Formula(2, 2, 3e30).Integer(3, 2, 5).End();
    try {
        Read(w);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        // The cell name counts rows from 1 and the position counts them from 0, so row 2 is C3.
        EXPECT_NE(f.Text().find("(formula cell C3 at column 2, row 2)"), std::string::npos) << f.Text();
        EXPECT_NE(f.Text().find("the value 3e+30 is outside -1e18 to 1e18"), std::string::npos) << f.Text();
    }
}

// Row numbers are unsigned 16-bit: a sheet reaches row 65535, past the 32767 of a signed row.
TEST_F(WorksheetReader, LargestSheetIsRead) {
    // The last row a signed 16-bit number can hold, the first one past it, and the last an
    // unsigned one can hold.
    for (const int lastRow : {32767, 32768, 65535}) {
        // Column 32767 is the highest a signed 16-bit column can hold; counted from 0 it makes
        // 32768 columns.
        WorksheetWriter w = FourColumnSheet(lastRow, 32767);
        // Of the record rows only the last has cells, so the date range has to come from this one
        // after a long run of empty records.
        w.Label(0, lastRow, "S").Number(1, lastRow, 36526).Number(2, lastRow, 5).Integer(3, lastRow, 7);
        w.Label(32767, lastRow, "last").End();
        RunState sheet;
        sheet.UI = &ui;
        ReadWorksheetData(sheet, w.Bytes(), kPath);
        EXPECT_EQ(sheet.Obs.NumRecords, lastRow);
        EXPECT_EQ(sheet.Columns.NumColumns, 32768);
        EXPECT_EQ(sheet.Obs.ObsName(lastRow), "S");
        EXPECT_EQ(sheet.Obs.ObsCases(lastRow), 7);
        EXPECT_EQ(sheet.Settings.EndDate, 36526);
    }
}

// A damaged file ends the run with a message naming the file, what was read and where, before
// any prompt.
TEST_F(WorksheetReader, DamagedFilesFailSayingWhatAndWhere) {
    auto good = [] { return FourColumnSheet(1); };
    // Adds a cell to the six records of a good sheet, so the damaged one is reported as record 7.
    // The parameter is generic because each lambda passed in has its own type.
    auto withCell = [&](auto cell) {
        WorksheetWriter w = good();
        cell(w);
        return w.End();
    };
    // expected lists pieces of the message. Each of them must be found, in whatever order.
    struct Case {
        const char* name;
        WorksheetWriter sheet;
        std::vector<std::string> expected;
    };
    // A number cell that announces 13 bytes but has 2. It follows 6 bytes of beginning record and
    // 12 of range, hence byte offset 18 in the expected message.
    const std::string cutBody = WorksheetWriter().Begin().Range(3, 1).Record(14, 13, "\xff\x01").Bytes();
    // Columns are signed 16-bit, so 32768 is stored as -32768 and refused as negative; rows are
    // unsigned, so 65535 is a real row, shown as A65536. The three-byte literal for the short cell
    // header counts as 2 bytes, because text taken from a literal stops at its zero byte. A label
    // needs 7 bytes: 5 of cell header, the alignment mark and a closing zero. Header and mark
    // alone make 6 and fail.
    const Case cases[] = {
        {"empty file", WorksheetWriter(), {"the file is empty"}},
        {"old version", WorksheetWriter().Begin(1027).Range(3, 1),
         {"record 1 (beginning-of-file record) at byte offset 0", "version is 1027 (hex 0403)"}},
        {"newer version", WorksheetWriter().Begin(4608).Range(3, 1), {"version is 4608 (hex 1200)"}},
        {"not a worksheet", WorksheetWriter().Raw("varname,date,value,n\r\n"), {"does not begin with"}},
        {"range first", WorksheetWriter().Range(3, 1).Begin(), {"record 1 (range record)", "does not begin with"}},
        {"cut record header", WorksheetWriter(good()).Raw("\x0e"), {"record 7 (record) at byte offset 80",
                                                                     "ends 1 bytes into"}},
        {"cut body", WorksheetWriter().Raw(cutBody),
         {"record 3 (number cell) at byte offset 18", "body of 13 bytes has only 2 bytes left"}},
        {"negative length", WorksheetWriter().Begin().Record(0x55, -2, ""), {"body length -2 is negative"}},
        {"version body short", WorksheetWriter().Record(0, "\x04"), {"ends before the worksheet version"}},
        {"range body short", WorksheetWriter().Begin().Record(6, std::string(6, '\0')),
         {"ends before the range's last row"}},
        {"negative last column", WorksheetWriter().Begin().Range(-2, 4), {"last column -2 is negative"}},
        {"last column 32768", WorksheetWriter().Begin().Range(-32768, 4), {"last column -32768 is negative"}},
        {"second range", WorksheetWriter(good()).Range(3, 5), {"a second range record"}},
        {"cell before range",
         WorksheetWriter().Begin().Label(0, 0, "variable").Range(3, 1),
         {"record 2 (label cell A1 at column 0, row 0)", "before the range record"}},
        {"row beyond range", withCell([](WorksheetWriter& w) { w.Number(1, 2, 36526); }),
         {"record 7 (number cell B3 at column 1, row 2)", "outside the sheet's range A1..D2"}},
        {"column beyond range", withCell([](WorksheetWriter& w) { w.Label(4, 1, "x"); }),
         {"(label cell E2 at column 4, row 1)", "outside"}},
        {"row past the range's last", withCell([](WorksheetWriter& w) { w.Integer(0, 65535, 3); }),
         {"(integer cell A65536 at column 0, row 65535)", "outside"}},
        {"negative column", withCell([](WorksheetWriter& w) { w.Integer(-3, 1, 3); }),
         {"(integer cell at column -3, row 1)", "outside"}},
        {"label of 6 bytes",
         withCell([](WorksheetWriter& w) { w.Record(15, WorksheetWriter::CellHeader(0, 1) + "'"); }),
         {"record 7 (label cell)", "label's body of 6 bytes is shorter than the 7 bytes"}},
        {"number body short",
         withCell([](WorksheetWriter& w) { w.Record(14, WorksheetWriter::CellHeader(1, 1) + "\x01\x02"); }),
         {"(number cell B2 at column 1, row 1)", "body of 7 bytes ends before the number value"}},
        {"cell header short", withCell([](WorksheetWriter& w) { w.Record(13, "\xff\x01\x00"); }),
         {"record 7 (integer cell) at byte offset", "body of 2 bytes ends before the cell's column"}},
        {"formula longer than body",
         withCell([](WorksheetWriter& w) {
             // The formula announces 9 bytes after its value, but only the two of "ab" follow.
             w.Record(16, WorksheetWriter::CellHeader(2, 1) + WorksheetWriter::Float64(5) + WorksheetWriter::Int16(9) + "ab");
         }),
         {"(formula cell C2", "ends before 9 bytes to read past"}},
        {"no range record", WorksheetWriter().Begin().End(), {"has no range record"}},
        {"no records", WorksheetWriter(FourColumnSheet(0)).End(), {"has no records: its range ends at row 0"}},
        {"no record with a reading",
         withCell([](WorksheetWriter& w) { w.Label(0, 1, "S").Number(1, 1, 36526).Label(2, 1, "-"); }),
         {"has 1 rows of records, but none of them has both a date in column B and a value in column C"}},
        {"cases beyond 32 bits", withCell([](WorksheetWriter& w) { w.Number(3, 1, 3e9); }),
         {"Overflow: ", "(number cell D2 at column 3, row 1)", "number of cases 3000000000 does not fit 32 bits"}},
        {"cases not a number", withCell([](WorksheetWriter& w) { w.Number(3, 1, kNaN); }),
         {"number of cases nan does not fit"}},
        {"value beyond a float", withCell([](WorksheetWriter& w) { w.Number(1, 1, 36526).Number(2, 1, 1e300); }),
         {"Overflow: ", "(number cell C2 at column 2, row 1)", "the value 1e+300 does not fit a 32-bit float"}},
        {"date beyond a float", withCell([](WorksheetWriter& w) { w.Formula(1, 1, -1e39).Number(2, 1, 5); }),
         {"(formula cell B2 at column 1, row 1)", "the date -1e+39 does not fit a 32-bit float"}},
    };
    // ADD_FAILURE does not leave the test, so one damaged sheet that is read after all does not
    // hide the results of the rest.
    for (const Case& c : cases) {
        ScriptedDialogs script;
        RunState fresh;
        fresh.UI = &script;
        try {
            ReadWorksheetData(fresh, c.sheet.Bytes(), kPath);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const Failure& f) {
            EXPECT_NE(f.Text().find(kPath), std::string::npos) << c.name << ": " << f.Text();
            for (const std::string& e : c.expected)
                EXPECT_NE(f.Text().find(e), std::string::npos) << c.name << ": " << f.Text();
        }
        // Some of these sheets lack headers too. No prompt may appear, so damage has to be
        // reported before a missing header is asked about.
        EXPECT_TRUE(script.asked.empty()) << c.name;
    }
}

// Goes through a file on disk where the other tests hand over bytes, so it covers the opening of
// the file and the path shown in the caption.
TEST(ReadWorksheetFile, ReadsFromDiskAndNamesAFileThatCannotBeOpened) {
    TempDir dir;
    WorksheetWriter w = FourColumnSheet(1);
    w.Label(0, 1, "ABC").Number(1, 1, 36526).Number(2, 1, 55.5).Integer(3, 1, 12).End();
    const std::string path = dir.Write("poll.wk1", w.Bytes());
    ScriptedDialogs ui;
    RunState st;
    st.UI = &ui;
    ReadWorksheetFile(st, path);
    EXPECT_EQ(st.Obs.ObsCases(1), 12);
    EXPECT_EQ(ui.captions.back(), "1 Cases read from file: " + path);

    try {
        // The failure to open carries the path as it was given, so the user can tell which file is
        // meant.
        ReadWorksheetFile(st, dir.File("absent.wk1"));
        ADD_FAILURE();
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("cannot open " + dir.File("absent.wk1")), std::string::npos) << f.Text();
    }
}

}  // namespace
}  // namespace serix
