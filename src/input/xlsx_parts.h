// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the spreadsheet library (0.17) mishandles in .xlsx parts as openpyxl (and with it pandas)
// writes them, taken from the parts themselves: text cells held in place ("inline strings")
// instead of in the shared string table, which it passes over, and relationships whose targets
// are absolute paths ("/xl/worksheets/sheet1.xml"), under which it finds no sheet at all; and in
// an .ods content part, rows repeated by table:number-rows-repeated, whose cells it passes once.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace serix {

struct InlineStringCell {
    int row = 0;     // from 0
    int column = 0;  // from 0
    std::string text;
};

// The cells of t="inlineStr" (and of t="str" without a formula) of the sheet named `sheet` (empty:
// the first sheet) of the workbook whose unpacked parts these are, by name. Cells without a
// reference ("r") are passed over. Nothing when the workbook or the sheet cannot be found.
std::vector<InlineStringCell> XlsxInlineStrings(const std::map<std::string, std::string>& parts,
                                                const std::string& sheet);

// The texts of the <t> elements in xml (an inline string's runs), one after another, unescaped.
std::string XlsxRunTexts(std::string_view xml);

// The name of the part of the sheet named `sheet` (empty: the first sheet); empty when the
// workbook or the sheet cannot be found.
std::string XlsxSheetPart(const std::map<std::string, std::string>& parts, const std::string& sheet);

// Rewrites absolute targets of every relationship part (_rels/*.rels) relative to the folder the
// part describes, as the library expects them; true when any was rewritten.
bool MakeTargetsRelative(std::map<std::string, std::string>& parts);

struct RepeatedRow {
    std::int64_t row = 0;    // from 0, counting the repeats of the rows before it
    std::int64_t count = 0;  // how many times the row stands in the sheet, 2 or more
};

// The rows of the table named `sheet` (empty: the first table) of an .ods content.xml: those that
// stand for several, in order, and the most columns any row spans with its cells' repeats (the
// library walks a repeated cell column by column), with that row (from 0).
struct OdsSheetRows {
    std::vector<RepeatedRow> repeated;
    std::int64_t widestColumns = 0;
    std::int64_t widestRow = 0;
};
OdsSheetRows ScanOdsRows(std::string_view contentXml, const std::string& sheet);

// An XML text with its references (&amp; &lt; &gt; &quot; &apos; &#N; &#xN;) replaced.
std::string XmlUnescaped(std::string_view text);

}  // namespace serix
