// SPDX-License-Identifier: GPL-3.0-or-later
// The .xlsx parts the spreadsheet library mishandles: inline strings and absolute targets.
#include "input/xlsx_parts.h"

#include <gtest/gtest.h>

namespace serix {
namespace {

// Builds the parts of a small workbook as a map from part name to XML, and checks how inline
// strings are found in it and how absolute targets are rewritten. The workbook lists two sheets,
// Notes and Polls; a sheet's name leads to its relationship id, and that to the part holding its
// cells. The target parameter sets where Polls points. Its relationship gives Target before Id, so
// the reading must not depend on attribute order.
std::map<std::string, std::string> Workbook(const std::string& target, const std::string& sheetXml) {
    return {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"Notes\" r:id=\"rId1\"/>"
                                "<sheet name=\"Polls\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Target=\"" + target + "\" Id=\"rId2\"/></Relationships>"},
            {"xl/worksheets/sheet1.xml", "<worksheet/>"},
            {"xl/worksheets/sheet2.xml", sheetXml}};
}

TEST(XlsxParts, InlineStringsOfTheNamedOrFirstSheet) {
    // Of the six cells three come back: A1, AB12 and C3. The number, the string computed by a
    // formula and the cell without a reference are left out.
    const std::string sheet =
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>varname</t></is></c>"
        "<c r=\"B1\" t=\"n\"><v>1</v></c><c r=\"AB12\" t=\"inlineStr\"><is><r><t>A &amp; </t></r><r><t>B&#233;</t></r></is></c>"
        "<c r=\"C3\" t=\"str\"><v>plain</v></c><c r=\"D3\" t=\"str\"><f>A1</f><v>computed</v></c>"
        "<c t=\"inlineStr\"><is><t>no place</t></is></c></row></sheetData></worksheet>";
    for (const char* target : {"worksheets/sheet2.xml", "/xl/worksheets/sheet2.xml"}) {
        const std::vector<InlineStringCell> cells = XlsxInlineStrings(Workbook(target, sheet), "Polls");
        ASSERT_EQ(cells.size(), 3u) << target;
        EXPECT_EQ(cells[0].row, 0);
        EXPECT_EQ(cells[0].column, 0);
        EXPECT_EQ(cells[0].text, "varname");
        EXPECT_EQ(cells[1].row, 11);
        // AB is 1 * 26 + 2 = 28 counted from 1, so 27 from 0; row 12 becomes 11 in the same way.
        EXPECT_EQ(cells[1].column, 27);
        EXPECT_EQ(cells[1].text, "A & B\xC3\xA9");
        EXPECT_EQ(cells[2].text, "plain");
    }
    EXPECT_TRUE(XlsxInlineStrings(Workbook("worksheets/sheet2.xml", sheet), "").empty());  // the first sheet has none
    EXPECT_TRUE(XlsxInlineStrings(Workbook("worksheets/sheet2.xml", sheet), "Other").empty());
}

TEST(XlsxParts, AbsoluteTargetsBecomeRelative) {
    std::map<std::string, std::string> parts = Workbook("/xl/worksheets/sheet2.xml", "<worksheet/>");
    parts["_rels/.rels"] = "<Relationships><Relationship Target=\"/xl/workbook.xml\" Id=\"rId1\"/></Relationships>";
    EXPECT_TRUE(MakeTargetsRelative(parts));
    // A target is relative to the folder of the part that owns the relationships: xl/ is dropped
    // here but kept in the package's own _rels/.rels.
    EXPECT_NE(parts["xl/_rels/workbook.xml.rels"].find("Target=\"worksheets/sheet2.xml\""), std::string::npos);
    EXPECT_NE(parts["_rels/.rels"].find("Target=\"xl/workbook.xml\""), std::string::npos);
    // The result tells whether a target was changed; after the first call no absolute one is left.
    EXPECT_FALSE(MakeTargetsRelative(parts));
}

}  // namespace
}  // namespace serix
