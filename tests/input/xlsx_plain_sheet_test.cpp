// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet of plain cells read in one pass gives the same table as the spreadsheet library's own
// reading of it; any other form is left to the library.
#include "input/xlsx_plain_sheet.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "input/file_kinds.h"
#include "input/sheet_reader.h"
#include "input/zip_writer.h"
#include "platform/failure.h"

namespace serix {
namespace {

#ifdef SERIX_HAVE_ORCUS

// Compares two ways of reading an .xlsx sheet: a one-pass scan for plain cells and the spreadsheet
// library. The same cells go into two workbooks, the second with an XML comment among them; the
// scan declines that form, so ReadSheetBytes takes the library's path and both tables must match.
// These comparisons are compiled only with SERIX_HAVE_ORCUS. The last two tests call
// ScanPlainSheet directly and run in any build; they fix which forms the scan takes, which texts
// count as plain and when it vouches for the XML.
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the r: namespace and as the start of the relationship types, such as kRel +
// "/worksheet".
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Wraps a sheet's inner XML in a whole package with one sheet, so a test supplies only what stands
// inside the worksheet element. Styles and shared strings are fixed, and cells refer to them by
// index.
std::string Workbook(const std::string& sheetXml) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    std::vector<std::pair<std::string, std::string>> parts;
    // Each Override names a part added below by its absolute path, so the two lists have to be
    // kept in step.
    parts.emplace_back("[Content_Types].xml",
                       head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                              "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                              "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                              "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                              "</Types>");
    parts.emplace_back("_rels/.rels", head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                             "<Relationship Id=\"rId1\" Type=\"" + kRel +
                                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parts.emplace_back("xl/workbook.xml", head + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                                                 "\"><workbookPr/><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    // The sheet's target is absolute while the other two are relative to xl/, so both forms must
    // be resolved to read the cells.
    parts.emplace_back("xl/_rels/workbook.xml.rels",
                       head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>"
                              "<Relationship Id=\"rIdS\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/>"
                              "<Relationship Id=\"rIdT\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
    // A cell's s attribute counts from 0 in cellXfs: 0 is a plain number, 1 uses the built-in date
    // format 14, and 2 the custom yyyy-mm-dd. A test that needs s="3" has to add an xf here.
    parts.emplace_back("xl/styles.xml", head + "<styleSheet xmlns=\"" + kMain +
                                               "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
                                               "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/>"
                                               "<xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>");
    // A cell with t="s" holds an index into this list: 0 is varname, 1 Approve, 2 B&C and 3 n. The
    // random sheets draw from 0 to 3, so at least four entries must stay.
    parts.emplace_back("xl/sharedStrings.xml", head + "<sst xmlns=\"" + kMain + "\" count=\"4\" uniqueCount=\"4\">"
                                                      "<si><t>varname</t></si><si><t>Approve</t></si><si><t>B&amp;C</t></si>"
                                                      "<si><t>n</t></si></sst>");
    parts.emplace_back("xl/worksheets/sheet1.xml", head + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" +
                                                       sheetXml + "</worksheet>");
    return ZipBytes(parts);
}

// Every field of every cell, with the places and column names.
std::vector<std::string> Shown(const TableData& t) {
    std::vector<std::string> shown;
    for (const TableColumn& c : t.columns) shown.push_back("column " + c.name);
    for (std::size_t r = 0; r < t.RowCount(); ++r) {
        // The place is shown too, so a record taken from the wrong sheet row is noticed even when
        // its contents agree. at() throws if there are fewer places than rows.
        shown.push_back("row at " + std::to_string(t.rowPlace.at(r)));
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            const TableCell cell = t.Cell(r, c);
            // std::to_string writes six decimals, so 1E-3 shows as 0.001000 and differences below
            // that are not seen. As text a NaN also equals another NaN, which the numbers
            // themselves would not.
            shown.push_back(std::to_string(static_cast<int>(cell.kind)) + " " + std::to_string(cell.number) + " " + cell.text);
        }
    }
    return shown;
}

TEST(XlsxPlainSheet, ReadsAsTheLibraryDoes) {
    // Mixes the forms the scan takes: shared, inline and str texts, numbers, booleans, styled
    // cells without a value and empty bodies. Row 4 is absent, row 7 has no cells, and G2 lies
    // past the last header.
    const std::string data =
        "<row r=\"1\" spans=\"1:6\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>date</t></is></c>"
        "<c r=\"C1\" t=\"str\"><v>value</v></c><c r=\"D1\" t=\"s\"><v>3</v></c><c r=\"E1\" s=\"1\"/><c r=\"F1\"/></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" s=\"1\"><v>36526.5</v></c><c r=\"C2\"><v>55.5</v></c>"
        "<c r=\"D2\" t=\"n\"><v>1200</v></c><c r=\"E2\"><v>7</v></c><c r=\"G2\"><v>8</v></c></row>\n"
        "<row r=\"3\" ht=\"15\" customHeight=\"1\"><c r=\"A3\" t=\"inlineStr\"><is><r><t>a</t></r><r><t xml:space=\"preserve\">b c</t></r></is></c>"
        "<c r=\"B3\" s=\"0\"><v>36527</v></c><c r=\"C3\" t=\"b\"><v>1</v></c><c r=\"D3\"><v></v></c></row>"
        "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>2</v></c><c r=\"B5\" s=\"2\"><v>36530</v></c><c r=\"C5\"><v>1E-3</v></c>"
        "<c r=\"D5\"><v/></c></row>"
        "<row r=\"6\"><c r=\"A6\" s=\"1\"/><c r=\"B6\" t=\"inlineStr\"></c><c r=\"C6\" t=\"str\"><v></v></c>"
        "<c r=\"D6\" t=\"inlineStr\"><v>x</v></c></row><row r=\"7\" spans=\"1:4\"/>"
        "<row r=\"8\"><c r=\"A8\" t=\"str\"/><c r=\"B8\" t=\"b\"><v>0</v></c><c r=\"C8\" t=\"s\" s=\"2\"><v>1</v></c></row>";
    // The column style and the merged range stand outside sheetData, and the scan must accept the
    // sheet with them around it.
    const std::string before = "<dimension ref=\"A1:G8\"/><cols><col min=\"2\" max=\"2\" width=\"12\" style=\"1\" customWidth=\"1\"/></cols>";
    const std::string after = "<mergeCells count=\"1\"><mergeCell ref=\"F5:G5\"/></mergeCells>";
    const std::string plain = before + "<sheetData>" + data + "</sheetData>" + after;
    // A comment among the cells is no plain form: the library reads that sheet, the same otherwise.
    const std::string other = before + "<sheetData><!-- the library's reading -->" + data + "</sheetData>" + after;
    // Without these two checks both reads could take the same path, and the comparison would prove
    // nothing.
    ASSERT_TRUE(ScanPlainSheet(plain).has_value());
    ASSERT_FALSE(ScanPlainSheet(other).has_value());

    const std::string title = "Read error in Module ReadSheetFile";
    const TableData fast = ReadSheetBytes(Workbook(plain), "poll.xlsx", kFileXlsx, "", title);
    const TableData library = ReadSheetBytes(Workbook(other), "poll.xlsx", kFileXlsx, "", title);
    EXPECT_EQ(Shown(fast), Shown(library));
    // Two equal tables could share a mistake, so a few cells are compared with known answers as
    // well. Row 1 gives the column names and is not counted. A5 is found in record 2, counted from
    // 0, so the absent row 4 takes up no record.
    ASSERT_EQ(fast.RowCount(), 5u);
    // Style 1 makes the 36526.5 of B2 a date, not a number.
    EXPECT_EQ(fast.Cell(0, 1).kind, TableCell::Kind::Date);
    // The runs "a" and "b c" are joined with nothing between them.
    EXPECT_EQ(fast.Cell(1, 0).text, "ab c");
    EXPECT_EQ(fast.Cell(2, 0).text, "B&C");
    EXPECT_EQ(fast.Cell(4, 2).text, "Approve");
}

// Plain cells out of order or given twice are placed as the library places them, and a fault
// in the cells' text is found as in any other part.
TEST(XlsxPlainSheet, CellsOutOfOrderAndFaultsAmongThem) {
    // Names the columns varname (shared string 0), date and value. The rows under test are put
    // after it.
    const std::string header = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>date</t></is></c>"
                               "<c r=\"C1\" t=\"inlineStr\"><is><t>value</t></is></c></row>";
    const char* const rows[] = {
        // In order: cells placed with their texts as they come.
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" s=\"1\"><v>36526</v></c><c r=\"C2\"><v>5</v></c></row>",
        // Columns out of order, and a row before the one above it.
        "<row r=\"3\"><c r=\"C3\"><v>6</v></c><c r=\"A3\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
        "<row r=\"2\"><c r=\"B2\"><v>7</v></c></row>",
        // One cell twice: a text, then a number; and a number, then a text.
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>y</t></is></c><c r=\"A2\"><v>8</v></c>"
        "<c r=\"C2\"><v>9</v></c><c r=\"C2\" t=\"inlineStr\"><is><t>z</t></is></c></row>",
        // Texts of several runs and with references.
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>&amp;b</t></r></is></c>"
        "<c r=\"C2\" t=\"inlineStr\"><is><t>1&lt;2</t></is></c></row>",
    };
    const std::string title = "Read error in Module ReadSheetFile";
    for (const char* data : rows) {
        SCOPED_TRACE(data);
        const std::string plain = "<sheetData>" + header + data + "</sheetData>";
        const std::string other = "<sheetData><!-- the library's reading -->" + header + data + "</sheetData>";
        // Cells out of order or given twice do not stop the scan, so the first read does take the
        // fast path.
        ASSERT_TRUE(ScanPlainSheet(plain).has_value());
        // Which of two cells in one place wins is not written down here: whatever the library does
        // is the expected result.
        EXPECT_EQ(Shown(ReadSheetBytes(Workbook(plain), "poll.xlsx", kFileXlsx, "", title)),
                  Shown(ReadSheetBytes(Workbook(other), "poll.xlsx", kFileXlsx, "", title)));
    }

    for (const char* data : {
             "<row r=\"2\" 9ht=\"1\"><c r=\"A2\"><v>1</v></c></row>",                       // no XML name
             "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a</u></is></c></row>",          // tags that do not match
             "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&nbsp;</t></is></c></row>",     // an unknown reference
         }) {
        SCOPED_TRACE(data);
        const std::string plain = "<sheetData>" + header + data + "</sheetData>";
        // The scan still takes these sheets as plain but leaves wellFormed false. That flag
        // matters: without it the fault in the text would be passed over by the fast path.
        ASSERT_TRUE(ScanPlainSheet(plain).has_value());
        EXPECT_FALSE(ScanPlainSheet(plain)->wellFormed);
        try {
            ReadSheetBytes(Workbook(plain), "poll.xlsx", kFileXlsx, "", title);
            ADD_FAILURE() << "read";
        } catch (const Failure& f) {
            // The message names the part inside the package, so the fault can be found after
            // unpacking the workbook.
            EXPECT_EQ(f.Text(), "poll.xlsx cannot be read as an Excel workbook (.xlsx): its part xl/worksheets/sheet1.xml is not well-formed XML.");
        }
    }
}

// Sheets of random plain cells (in order or not, some given twice, of every type, with and
// without styles and bodies) read as the library reads them, or refused with the same message.
TEST(XlsxPlainSheet, RandomSheetsReadAsTheLibraryDoes) {
    // The seed is fixed and numbers are drawn by a plain remainder, so the same sheets come up
    // with any standard library: the standard fixes the output of mt19937 but not that of the
    // distributions.
    std::mt19937 gen(7);
    auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const std::string title = "Read error in Module ReadSheetFile";
    // Turns a refusal into a list with one line, so a sheet refused on one path must be refused on
    // the other with the same message.
    auto outcome = [&](const std::string& sheetXml) {
        try {
            return Shown(ReadSheetBytes(Workbook(sheetXml), "poll.xlsx", kFileXlsx, "", title));
        } catch (const Failure& f) {
            return std::vector<std::string>{"refused: " + f.Text()};
        }
    };
    int read = 0;
    for (int sheet = 0; sheet < 300; ++sheet) {
        std::vector<std::pair<int, std::string>> rows;  // row number, its cells
        const int rowCount = 1 + pick(6);
        for (int r = 1; r <= rowCount; ++r) {
            std::string cells;
            // From 0 to 4 cells, so some rows stay empty.
            const int cellCount = pick(5);
            for (int k = 0; k < cellCount; ++k) {
                // Up to four cells fall on the columns A to D at random, which gives both columns
                // out of order and cells given twice.
                const std::string ref = std::string(1, static_cast<char>('A' + pick(4))) + std::to_string(r);
                // About one draw in three gives a style from 0 to 2, the three that Workbook
                // defines. Some of the forms below do not use it.
                const std::string style = pick(3) == 0 ? " s=\"" + std::to_string(pick(3)) + "\"" : "";
                // The seven forms are a number, a shared, inline or str text, a boolean, a cell
                // without a body, and an inline text of two runs with a reference. Shared indexes
                // stay below 4, the length of the shared list.
                switch (pick(7)) {
                    case 0: cells += "<c r=\"" + ref + "\"" + style + "><v>" + std::to_string(36000 + pick(900)) + "</v></c>"; break;
                    case 1: cells += "<c r=\"" + ref + "\" t=\"s\"" + style + "><v>" + std::to_string(pick(4)) + "</v></c>"; break;
                    case 2: cells += "<c r=\"" + ref + "\" t=\"inlineStr\"" + style + "><is><t>i" + std::to_string(pick(9)) + "</t></is></c>"; break;
                    case 3: cells += "<c r=\"" + ref + "\" t=\"str\"><v>s" + std::to_string(pick(9)) + "</v></c>"; break;
                    case 4: cells += "<c r=\"" + ref + "\" t=\"b\"><v>" + std::to_string(pick(2)) + "</v></c>"; break;
                    case 5: cells += "<c r=\"" + ref + "\"" + style + "/>"; break;
                    default: cells += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>&amp;" + std::to_string(pick(9)) + "</t></r></is></c>";
                }
            }
            rows.emplace_back(r, cells);
        }
        // About one sheet in three may have two rows exchanged, each keeping its own number. Both
        // draws can give the same row, which leaves the order as it was.
        if (pick(3) == 0) std::swap(rows[static_cast<std::size_t>(pick(rowCount))], rows[static_cast<std::size_t>(pick(rowCount))]);
        std::string data;
        for (const auto& [r, cells] : rows) data += "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
        const std::string plain = "<sheetData>" + data + "</sheetData>";
        const std::string other = "<sheetData><!-- the library's reading -->" + data + "</sheetData>";
        ASSERT_TRUE(ScanPlainSheet(plain).has_value()) << plain;
        const std::vector<std::string> fast = outcome(plain);
        EXPECT_EQ(fast, outcome(other)) << plain;
        // rfind from position 0 can match only at the start, so this adds one for a sheet that was
        // not refused.
        read += fast.front().rfind("refused", 0) != 0;
    }
    EXPECT_GT(read, 100);  // most sheets are read, not refused
}

#endif

// Checks the two verdicts the scan gives without the library: PlainText, the text when it can be
// taken as it stands, and wellFormed, whether the scan itself vouches for the XML of the cells.
TEST(XlsxPlainSheet, PlainTextsAndWellFormedCells) {
    // Row attributes such as spans and the prefixed dyDescent do not keep a sheet from being
    // plain.
    const std::optional<PlainSheet> sheet = ScanPlainSheet(
        "<sheetData><row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"inlineStr\"><is><t>a b</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> c </t></is></c><c r=\"C1\"><v>1</v></c></row></sheetData>");
    ASSERT_TRUE(sheet.has_value());
    EXPECT_TRUE(sheet->wellFormed);
    ASSERT_EQ(sheet->cells.size(), 3u);
    EXPECT_EQ(sheet->cells[0].PlainText(), "a b");
    // The blanks around the letter belong to the text and are not trimmed.
    EXPECT_EQ(sheet->cells[1].PlainText(), " c ");
    // A number cell has no text to give; nullopt tells that apart from an empty text.
    EXPECT_EQ(sheet->cells[2].PlainText(), std::nullopt);
    // Texts of other forms are taken, but not as plain, and the cells' text is then checked again.
    for (const char* is : {"<r><t>a</t></r>", "<t>a&amp;b</t>", "<t>a</t><t>b</t>", "<t a=\"1\">x</t>", " <t>a</t>"}) {
        // Puts the text into a sheet of one cell: in turn a run, a reference, two t elements, a t
        // with an attribute, and a blank before t.
        const std::optional<PlainSheet> other = ScanPlainSheet(std::string("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>") +
                                                               is + "</is></c></row></sheetData>");
        ASSERT_TRUE(other.has_value()) << is;
        // These texts are good XML, so false means only that the scan has not vouched for them,
        // not that it found a fault. Code that uses the flag must check the XML before it refuses
        // the sheet.
        EXPECT_FALSE(other->wellFormed) << is;
        EXPECT_EQ(other->cells.at(0).PlainText(), std::nullopt) << is;
    }
    // A second sheetData, after the cells or within a text that is not plain, is no plain form.
    EXPECT_FALSE(ScanPlainSheet("<sheetData/><sheetData/>").has_value());
    EXPECT_FALSE(ScanPlainSheet("<sheetData></sheetData><x/><sheetData></sheetData>").has_value());
    EXPECT_FALSE(ScanPlainSheet("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t><sheetData/></is></c>"
                                "</row></sheetData>")
                     .has_value());
}

// Each sheet departs from the plain form in one way. The scan has to give up the sheet as a whole
// and not just skip the cell, or the table would lack something the library can read.
TEST(XlsxPlainSheet, OtherFormsAreLeftToTheLibrary) {
    const char* const others[] = {
        "<sheetData><row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row></sheetData>",      // a formula
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"e\"><v>#N/A</v></c></row></sheetData>",     // an error
        "<sheetData><row r=\"1\"><c><v>1</v></c></row></sheetData>",                          // no reference
        "<sheetData><row><c r=\"A1\"><v>1</v></c></row></sheetData>",                         // a row without one
        "<sheetData><row r=\"2\"><c r=\"A1\"><v>1</v></c></row></sheetData>",                 // a cell off its row
        "<sheetData><row r=\"1\"><c r=\"A1\" cm=\"1\"><v>1</v></c></row></sheetData>",        // another attribute
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v> 1</v></c></row></sheetData>",        // an index with a blank
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>0x10</v></c></row></sheetData>",              // an odd number
        "<x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c></x:row></x:sheetData>",  // prefixed names
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",                             // cut short
    };
    for (const char* xml : others) EXPECT_FALSE(ScanPlainSheet(xml).has_value()) << xml;
    // A sheet without cells has nothing that needs the library, so it counts as plain.
    EXPECT_TRUE(ScanPlainSheet("<sheetData/>").has_value());
}

}  // namespace
}  // namespace serix
