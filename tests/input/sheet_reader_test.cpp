// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks written by the test (.xlsx and .ods) read into tables: date cells and serials, the
// 1904 date system, formulas by their stored results, sheets by name.
#include "input/sheet_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input/record_dates.h"
#include "input/table_reader.h"
#include "input/zip_writer.h"
#include "state/run_state.h"
#include "support/failure_of.h"
#include "support/sheet_writer.h"

namespace serix {
namespace {

using testing::FailureOf;
using testing::SheetDate;
using testing::SheetFormula;
using testing::SheetOptions;
using testing::SheetRows;

// Checks which number formats mark a cell as a date, then reads whole workbooks into tables. Most
// workbooks are made in memory: a Form writes the rows as bytes and Read passes them to
// ReadSheetBytes, whose TableData holds the columns, the cells with their kinds, and the sheet row
// of each record. The last test starts from files instead and carries the table on through
// LoadTableRecords into the observation table. The workbook tests are built only when
// SERIX_HAVE_ORCUS is defined.
TEST(SheetDateFormats, DateCodesAndBuiltInNumbers) {
    // A lone "mm" counts as months, but beside hours or seconds it means minutes, so "h:mm" below
    // is no date.
    for (const char* code : {"yyyy-mm-dd", "d/m/yy", "mmm yyyy", "[$-409]d-mmm-yy;@", "dd/mm/yyyy hh:mm", "mm", "[Red]yy"})
        EXPECT_TRUE(IsDateFormatCode(code)) << code;
    // Letters that are only shown do not count: the d and y of the quoted "day" and the d after
    // the backslash leave those formats numeric.
    for (const char* code : {"General", "0.00", "h:mm", "hh:mm:ss", "\"day\" 0", "0\\d", "[Blue]0;-0", "0.0%"})
        EXPECT_FALSE(IsDateFormatCode(code)) << code;
    for (std::size_t id : {14u, 15u, 16u, 17u, 22u, 30u, 57u}) EXPECT_TRUE(IsBuiltInDateFormat(id)) << id;
    // The date numbers are not one unbroken run: 17 is a date format, 18 and 21 are not, and 22 is
    // one again.
    for (std::size_t id : {0u, 2u, 18u, 21u, 45u, 49u, 164u}) EXPECT_FALSE(IsBuiltInDateFormat(id)) << id;
}

#ifdef SERIX_HAVE_ORCUS

// Pairs a file kind with the function that writes rows in that format, so one test body can run on
// both formats.
struct Form {
    int kind;
    std::string (*write)(const SheetRows&, const SheetOptions&);
};
// Tests that apply to one format pick it by position, 0 for .xlsx and 1 for .ods, so the order
// matters.
const Form kForms[] = {{kFileXlsx, testing::XlsxBytes}, {kFileOds, testing::OdsBytes}};

// Writes the rows as a workbook and reads it back at once. When no sheet is named, the first one
// is read.
TableData Read(const Form& form, const SheetRows& rows, const SheetOptions& options = {}, const std::string& sheet = "") {
    return ReadSheetBytes(form.write(rows, options), "poll", form.kind, sheet, "Read error in Module ReadSheetFile");
}

TEST(SheetReader, CellsOfEveryKind) {
    const SheetRows rows = {
        {std::string("varname"), std::string("date"), std::string("value"), std::string("n")},
        {std::string("Approve"), SheetDate{36526.75}, SheetFormula{55.5, "50+5.5"}, 1200.0},
        {},  // an empty row is no record
        {3.0, std::string("2000-01-15"), 40.0, std::monostate{}},
    };
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.kind);
        const TableData t = Read(form, rows);
        ASSERT_EQ(t.columns.size(), 4u);
        EXPECT_EQ(t.columns[1].name, "date");
        ASSERT_EQ(t.rows.size(), 2u);
        // Places are sheet rows counted from 1 with the header as row 1. The empty row 3 gives no
        // record but still counts, so the second record is at 4.
        EXPECT_EQ(t.rowPlace, (std::vector<std::uint32_t>{2, 4}));
        EXPECT_EQ(t.Cell(0, 0).text, "Approve");
        EXPECT_EQ(t.Cell(0, 1).kind, TableCell::Kind::Date);
        // The cell was written as 36526.75; the cast leaves the time of day out of the comparison.
        EXPECT_EQ(static_cast<int>(t.Cell(0, 1).number), 36526);
        EXPECT_EQ(t.Cell(0, 2).kind, TableCell::Kind::Number);
        // The number is the formula's stored result, not its text "50+5.5".
        EXPECT_EQ(t.Cell(0, 2).number, 55.5);
        EXPECT_EQ(t.Cell(0, 3).number, 1200.0);
        EXPECT_EQ(t.Cell(1, 0).kind, TableCell::Kind::Number);
        // A date typed as text is still text in the table; only cells with a date format get the
        // Date kind.
        EXPECT_EQ(t.Cell(1, 1).text, "2000-01-15");
        EXPECT_EQ(t.Cell(1, 3).kind, TableCell::Kind::Empty);
        EXPECT_EQ(t.numberDateOffset, 0);
    }
}

// A formula whose result the workbook does not store is no missing cell: it cannot be read.
TEST(SheetReader, AFormulaWithoutItsResultIsKeptAsUncomputed) {
    // NaN tells the writer to store no result for the formula.
    const SheetRows rows = {{std::string("value"), std::string("n")}, {SheetFormula{std::nan(""), "B2*2"}, 1000.0}};
    const TableData t = Read(kForms[0], rows);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.Cell(0, 0).kind, TableCell::Kind::Uncomputed);
    // The cell keeps the formula, with an equals sign put before it, in place of a result.
    EXPECT_EQ(t.Cell(0, 0).text, "=B2*2");
}

TEST(SheetReader, ARowThatAnOdsFileRepeatsIsOneRecordPerRepeat) {
    const std::vector<testing::SheetCell> twice = {std::string("Approve"), SheetDate{36526}, 55.5, 1200.0};
    // As sheet rows: the header is 1, the repeated record 2 and 3, Trust 4, the empty rows 5 and
    // 6, and the repeated record again 7 to 9. Both runs must unfold at their own places, or the
    // row numbers after them would be wrong.
    const SheetRows rows = {
        {std::string("varname"), std::string("date"), std::string("value"), std::string("n")},
        twice, twice, {std::string("Trust"), SheetDate{36527}, 40.0}, {}, {}, twice, twice, twice,
    };
    SheetOptions options;
    options.foldRepeatedRows = true;
    // A sheet in front of Polls checks that repeats are credited to the sheet that holds them.
    options.firstSheetName = "Notes";
    options.sheetName = "Polls";
    const TableData t = Read(kForms[1], rows, options, "Polls");
    ASSERT_EQ(t.rows.size(), 6u);
    EXPECT_EQ(t.rowPlace, (std::vector<std::uint32_t>{2, 3, 4, 7, 8, 9}));
    for (std::size_t r : {0u, 1u, 3u, 4u, 5u}) {
        EXPECT_EQ(t.Cell(r, 0).text, "Approve");
        EXPECT_EQ(t.Cell(r, 1).number, 36526.0);
        EXPECT_EQ(t.Cell(r, 2).number, 55.5);
        EXPECT_EQ(t.Cell(r, 3).number, 1200.0);
    }
    EXPECT_EQ(t.Cell(2, 0).text, "Trust");
    // The Trust row was given three cells; the missing fourth reads as Empty.
    EXPECT_EQ(t.Cell(2, 3).kind, TableCell::Kind::Empty);
    // The first sheet takes no repeats of another.
    EXPECT_EQ(Read(kForms[1], rows, options).rows.size(), 0u);
}

TEST(SheetReader, The1904DateSystemShiftsDateCellsAndSerials) {
    // The two date systems lie 1462 days apart. The second cell is the plain number 35064, which
    // is day 36526 as a 1904 workbook counts it.
    const SheetRows rows = {{std::string("date"), std::string("serial")}, {SheetDate{36526}, 36526.0 - 1462}};
    SheetOptions options;
    options.date1904 = true;
    const TableData t = Read(kForms[0], rows, options);
    EXPECT_EQ(t.Cell(0, 0).kind, TableCell::Kind::Date);
    EXPECT_EQ(t.Cell(0, 0).number, 36526.0);
    // A date cell arrives already shifted, but a plain number does not, because nothing in it says
    // it is a date. The offset is handed over for whoever takes the number as one: 35064 + 1462 =
    // 36526. Adding it to a Date cell would shift that cell twice.
    EXPECT_EQ(t.numberDateOffset, 1462);
    EXPECT_EQ(t.Cell(0, 1).number + t.numberDateOffset, 36526.0);
}

TEST(SheetReader, TheSheetIsTheFirstOrTheNamedOne) {
    const SheetRows rows = {{std::string("varname")}, {std::string("A")}};
    SheetOptions options;
    options.firstSheetName = "Notes";
    options.sheetName = "Polls 2024";
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.kind);
        // The two sheets have different column names, so the name that comes back shows which
        // sheet was read.
        EXPECT_EQ(Read(form, rows, options).columns[0].name, "notes");
        EXPECT_EQ(Read(form, rows, options, "Polls 2024").columns[0].name, "varname");
        // "Polls" is only the start of "Polls 2024": a sheet must match by its whole name. The
        // message lists the sheets in workbook order.
        const Failure f = FailureOf([&] { Read(form, rows, options, "Polls"); });
        EXPECT_EQ(f.Text(), "poll has no sheet named \"Polls\"; its sheets are \"Notes\", \"Polls 2024\".");
    }
}

TEST(SheetReader, DamagedWorkbooksAreNamed) {
    for (const Form& form : kForms) {
        std::string bytes = form.write({{std::string("varname")}}, {});
        // A zip archive keeps its directory at the end, so the first half of the bytes has lost
        // it; the second text never was an archive.
        for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), std::string("not a workbook")}) {
            const Failure f = FailureOf([&] {
                ReadSheetBytes(damaged, "poll", form.kind, "", "Read error in Module ReadSheetFile");
            });
            // Finding the text at position 0 means the message starts with it; what follows may
            // differ by format and by damage.
            EXPECT_EQ(f.Text().rfind("poll cannot be read as ", 0), 0u) << f.Text();
        }
        // An entry that declares more than its bytes could unpack to: refused before unpacking.
        std::string impossible = bytes;
        // "PK\x01\x02" opens an entry in the zip directory, and the four bytes at offset 24 are
        // its unpacked size, lowest byte first. They now declare 1 GiB. The length 4 is passed
        // because the text contains zero bytes, which would otherwise end it.
        impossible.replace(impossible.find("PK\x01\x02") + 24, 4, "\x00\x00\x00\x40", 4);
        const Failure damaged = FailureOf([&] { ReadSheetBytes(impossible, "poll", form.kind, "", "t"); });
        EXPECT_EQ(damaged.Text().rfind("poll cannot be read as ", 0), 0u) << damaged.Text();
        // The archive declares more than a workbook may unpack to (a part of 400 KB, said to be
        // deflated from 300 MiB): refused before unpacking.
        std::string huge = form.write({{std::string("varname")}, {std::string(400000, 'x')}}, {});
        std::size_t largest = 0, largestPacked = 0;
        // Walks the directory entries to find the one with the largest packed size, held at offset
        // 20. Three of its four bytes are enough for sizes below 16 MiB. The position is kept so
        // that this entry can be changed below.
        for (std::size_t at = huge.find("PK\x01\x02"); at != std::string::npos; at = huge.find("PK\x01\x02", at + 1)) {
            const std::size_t packed = static_cast<unsigned char>(huge[at + 20]) | static_cast<unsigned char>(huge[at + 21]) << 8 |
                                       static_cast<unsigned char>(huge[at + 22]) << 16;
            if (packed > largestPacked) largest = at, largestPacked = packed;
        }
        // The chosen part must be large: deflate can shrink data about a thousandfold, so some
        // 400,000 packed bytes could really hold 304 MiB. The entry is then believable by itself,
        // and it is the limit on the whole workbook that refuses it.
        ASSERT_GT(largestPacked, 300000u);
        // Offset 10 holds the compression method, and 8 is deflate.
        huge.replace(largest + 10, 2, "\x08\x00", 2);
        huge.replace(largest + 24, 4, "\x00\x00\x00\x13", 4);  // 304 MiB
        const Failure big = FailureOf([&] { ReadSheetBytes(huge, "poll", form.kind, "", "t"); });
        // The changed part alone declares 318767104 bytes. The other parts add to that, so only
        // the leading digits are compared.
        EXPECT_EQ(big.Text().rfind("poll: its parts unpack to 3187", 0), 0u) << big.Text();
        EXPECT_NE(big.Text().find("bytes; a workbook may unpack to at most 256 MiB."), std::string::npos);
        const Failure noNames = FailureOf([&] { Read(form, {{}, {1.0}}); });
        EXPECT_EQ(noNames.Text(), "poll: row 1 of the sheet holds no column names.");
    }
}

// Records take a cell for every named column: rows times named columns over the limit are
// refused before the cells are made, in either kind, however few cells the file holds (one a row
// under 2,100 names here: 2,000 records make 4,200,000 cells).
TEST(SheetReader, TheCellLimitCountsEveryNamedColumnOfEveryRecord) {
    SheetRows rows(1);
    for (int c = 0; c < 2100; ++c) rows[0].push_back(std::string("c") + std::to_string(c));
    SheetRows few = rows, many = rows;
    few.resize(11, {std::string("A")});
    many.resize(2001, {std::string("A")});
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.kind);
        const Failure f = FailureOf([&] { Read(form, many); });
        EXPECT_EQ(f.Text(), "poll: the sheet has more than 4194304 cells in its named columns; at most that many can be read.");
        EXPECT_EQ(Read(form, few).rows.size(), 10u);
    }
}

// A cell that an .ods file repeats past the widest sheet is refused before the library walks it,
// column by column; LibreOffice's own repeats (up to the last column) still read.
TEST(SheetReader, AnOdsCellRepeatedPastTheWidestSheetIsRefused) {
    // Builds a one-sheet .ods whose header row has one named cell followed by an empty cell
    // repeated the given number of times, with one record below it.
    auto ods = [](const std::string& repeat) {
        const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>";
        const std::string content =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\"><office:body>"
            "<office:spreadsheet><table:table table:name=\"Data\"><table:table-row>" + cell + "varname</text:p>"
            "</table:table-cell><table:table-cell table:number-columns-repeated=\"" + repeat + "\"/></table:table-row>"
            "<table:table-row>" + cell + "A</text:p></table:table-cell></table:table-row></table:table>"
            "</office:spreadsheet></office:body></office:document-content>";
        return ZipBytes({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
    };
    // The span counts the named cell too: 1 + 1073741824 = 1073741825.
    const Failure f = FailureOf([&] { ReadSheetBytes(ods("1073741824"), "poll", kFileOds, "", "t"); });
    EXPECT_EQ(f.Text(), "poll, row 1: its cells span 1073741825 columns; a sheet has at most 16384.");
    // 1 + 16383 = 16384 columns, exactly the limit, so the sheet is read and gives its one record.
    EXPECT_EQ(ReadSheetBytes(ods("16383"), "poll", kFileOds, "", "t").rows.size(), 1u);
}

// A sheet name that is not found is quoted with its control bytes escaped.
TEST(SheetReader, AMissingSheetsNameIsEscaped) {
    for (const Form& form : kForms) {
        // Only the two control bytes are rewritten; the printable "[31mred" between them comes
        // back unchanged.
        const Failure f = FailureOf([&] { Read(form, {{std::string("varname")}}, {}, "\x1b[31mred\x07"); });
        EXPECT_EQ(f.Text(), "poll has no sheet named \"\\x1b[31mred\\x07\"; its sheets are \"Data\".");
    }
}

// Workbooks that other programs wrote (tests/data/make_workbooks.py: openpyxl, odfpy): inline
// strings, deflated parts, date-time cells, the 1904 date system, a second sheet.
TEST(SheetReader, WorkbooksOfOtherProgramsAreRead) {
    // All three files must give the same records, so the 1904 workbook has to arrive with its
    // dates already brought to the common day count.
    const struct {
        const char* file;
        int kind;
    } files[] = {{"openpyxl_poll.xlsx", kFileXlsx}, {"openpyxl_1904.xlsx", kFileXlsx}, {"odfpy_poll.ods", kFileOds}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string path = std::string(SERIX_TEST_DATA) + "/" + f.file;
        RunState st;
        LoadTableRecords(st, ReadTableData(path, f.kind, "Polls"), path, "Read error in Module ReadSheetFile");
        const ObservationTable& obs = st.Obs;
        ASSERT_EQ(obs.NumRecords, 6);
        EXPECT_EQ(st.Columns.ColumnNames, (std::vector<std::string>{"varname", "topic", "date", "value", "n"}));
        const std::vector<std::string> names = {"Approve", "Approve", "Trust", "7", "Trust", "Trust"};
        // The 0 for record 5 is a placeholder and is not compared: that record's date is missing.
        const std::vector<float> dates = {36526, 36617, 36571, 36951, 0, 37621};
        const std::vector<float> values = {55.5f, 50.25f, 40, 41, 39, 38.5f};
        const std::vector<int> cases = {1200, 1000, 800, 1000, 900, 950};
        for (int r = 1; r <= 6; ++r) {
            const auto i = static_cast<std::size_t>(r - 1);
            EXPECT_EQ(obs.ObsName(r), names[i]) << r;
            if (r == 5)
                EXPECT_TRUE(IsMissingReading(obs.ObsDate(r)));
            else
                EXPECT_EQ(obs.ObsDate(r), dates[i]) << r;
            EXPECT_EQ(obs.ObsValue(r), values[i]) << r;
            EXPECT_EQ(obs.ObsCases(r), cases[i]) << r;
        }
        // The ends are the dates of records 1 and 6; record 5 has a value but no date and does not
        // widen the range.
        EXPECT_EQ(st.Settings.BeginDate, 36526);
        EXPECT_EQ(st.Settings.EndDate, 37621);
    }
}

#endif

}  // namespace
}  // namespace serix
