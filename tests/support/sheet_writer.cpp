// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sheet_writer.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/day_serial.h"
#include "input/zip_writer.h"

namespace serix::testing {

namespace {

// Turns rows of typed cells into the bytes of an .xlsx or .ods workbook, and Stata fixtures into
// such rows or into CSV text. Each workbook is built as XML strings, one per package part, which
// are handed to ZipBytes together at the end. In .xlsx the texts of all sheets go through one
// shared string table, so the sheets must be written before that table; in .ods each cell carries
// its own text. Dates are held as day serials until a cell is written, and each format then gives
// them its own form.
std::string Number(double x) {
    char text[32];
    // Without a precision argument, to_chars writes the shortest text that reads back as the same
    // double, with a point whatever the locale. Such text needs at most 24 characters, so the
    // buffer of 32 holds it.
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// Escapes text for element content and for attribute values in double quotes. The apostrophe needs
// no escape because the attributes written here use double quotes.
std::string Xml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Column letters count in base 26 without a zero digit, so each step takes 1 off before dividing.
// Index 0 gives A and 25 gives Z; index 26 starts with n = 27, yields A, goes on with n = 1 and
// yields A again, making AA.
std::string ColumnLetters(std::size_t c) {
    std::string s;
    for (std::size_t n = c + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s;
}

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The string map and its order list belong to the caller and are passed to each sheet in turn, so
// a text used on two sheets gets one index. dateShift is taken off date cells only; a plain number
// is written as it is.
std::string XlsxSheet(const SheetRows& rows, std::map<std::string, int>& strings, std::vector<std::string>& order,
                      double dateShift) {
    auto stringId = [&](const std::string& s) {
        // The next index is the current length of the list, and emplace leaves a known text alone.
        // "ABC" seen first gets 0, a new "DEF" gets 1, and a second "ABC" gets 0 again without
        // growing the list.
        const auto [at, added] = strings.emplace(s, static_cast<int>(order.size()));
        if (added) order.push_back(s);
        return at->second;
    };
    std::string xml = std::string(kXmlHead) + "<worksheet xmlns=\"" + kMain + "\"><sheetData>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string rowNumber = std::to_string(r + 1);
        xml += "<row r=\"" + rowNumber + "\">";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // Each cell names its own position, so an empty cell can be left out altogether and
            // the cells after it keep their columns.
            const std::string ref = " r=\"" + ColumnLetters(c) + rowNumber + "\"";
            const SheetCell& cell = rows[r][c];
            if (const auto* x = std::get_if<double>(&cell)) {
                xml += "<c" + ref + "><v>" + Number(*x) + "</v></c>";
            } else if (const auto* s = std::get_if<std::string>(&cell)) {
                // With t="s" the value is an index into the shared strings, not the text itself.
                xml += "<c" + ref + " t=\"s\"><v>" + std::to_string(stringId(*s)) + "</v></c>";
            } else if (const auto* d = std::get_if<SheetDate>(&cell)) {
                // s="1" picks the second cell format in styles.xml, the date format; without it
                // the cell would read as a plain number. With the 1904 shift, serial 36526 is
                // stored as 35064.
                xml += "<c" + ref + " s=\"1\"><v>" + Number(d->serial - dateShift) + "</v></c>";
            } else if (const auto* f = std::get_if<SheetFormula>(&cell)) {
                xml += "<c" + ref + "><f>" + Xml(f->formula) + "</f><v>" + (std::isnan(f->cached) ? "" : Number(f->cached)) +
                       "</v></c>";
            }
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

// The cells of an .ods row carry no position and are placed by their order, so an empty cell must
// still be written as an element or the later ones would move left.
std::string OdsCell(const SheetCell& cell) {
    if (const auto* x = std::get_if<double>(&cell))
        return "<table:table-cell office:value-type=\"float\" office:value=\"" + Number(*x) + "\"><text:p>" +
               Number(*x) + "</text:p></table:table-cell>";
    if (const auto* s = std::get_if<std::string>(&cell))
        return "<table:table-cell office:value-type=\"string\"><text:p>" + Xml(*s) + "</text:p></table:table-cell>";
    if (const auto* d = std::get_if<SheetDate>(&cell)) {
        // The whole part of the serial is the day and the fraction is the time. 36526.5 splits
        // into 2000-01-01 and 43200 seconds, written as 2000-01-01T12:00:00.
        const double day = std::floor(d->serial);
        const CivilDate c = DateOfSerial(static_cast<std::int32_t>(day));
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
        std::string value = text;
        // A time of day is seldom an exact binary fraction, so the seconds are rounded; cutting
        // them off could lose a second.
        const int seconds = static_cast<int>(std::lround((d->serial - day) * 86400.0));
        // A serial at midnight is written as a bare date without a time part.
        if (seconds > 0) {
            std::snprintf(text, sizeof text, "T%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
            value += text;
        }
        return "<table:table-cell office:value-type=\"date\" office:date-value=\"" + value + "\"><text:p>" + value +
               "</text:p></table:table-cell>";
    }
    if (const auto* f = std::get_if<SheetFormula>(&cell))
        return "<table:table-cell table:formula=\"of:=" + Xml(f->formula) +
               "\" office:value-type=\"float\" office:value=\"" + Number(f->cached) + "\"><text:p>" +
               Number(f->cached) + "</text:p></table:table-cell>";
    return "<table:table-cell/>";
}

}  // namespace

// Sheets go first because adding one also extends the content types, the sheet list, the
// relationships and the shared strings. Only after the last sheet are those texts closed and put
// into the package.
std::string XlsxBytes(const SheetRows& rows, const SheetOptions& o) {
    std::map<std::string, int> strings;
    std::vector<std::string> order;
    const bool two = !o.firstSheetName.empty();
    std::vector<std::pair<std::string, std::string>> parts;
    std::string types = std::string(kXmlHead) +
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                        "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    std::string sheets, rels = std::string(kXmlHead) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<std::pair<std::string, std::string>> sheetParts;
    // The two workbook date systems lie 1462 days apart, so the smaller number stands for the same
    // day once the workbook declares date1904.
    const double shift = o.date1904 ? 1462.0 : 0.0;
    int n = 0;
    // The counter n ties the pieces together: sheet 2 is worksheets/sheet2.xml, has sheetId 2, and
    // is reached through rId2 in both the workbook and its relationships. Changing one of these
    // alone would break the link.
    auto addSheet = [&](const std::string& name, const SheetRows& cells) {
        ++n;
        const std::string file = "worksheets/sheet" + std::to_string(n) + ".xml";
        types += "<Override PartName=\"/xl/" + file +
                 "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        sheets += "<sheet name=\"" + Xml(name) + "\" sheetId=\"" + std::to_string(n) + "\" r:id=\"rId" +
                  std::to_string(n) + "\"/>";
        rels += "<Relationship Id=\"rId" + std::to_string(n) + "\" Type=\"" + kRel + "/worksheet\" Target=\"" + file + "\"/>";
        sheetParts.emplace_back("xl/" + file, XlsxSheet(cells, strings, order, shift));
    };
    // This sheet is written before the data, so "notes" takes string index 0 and the data sheet
    // moves to second place.
    if (two) addSheet(o.firstSheetName, {{std::string("notes")}});
    addSheet(o.sheetName, rows);
    types += "</Types>";
    // These ids end in letters and so cannot clash with the numbered ids of the sheets.
    rels += "<Relationship Id=\"rIdS\" Type=\"" + std::string(kRel) + "/styles\" Target=\"styles.xml\"/>" +
            "<Relationship Id=\"rIdT\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    std::string sst = std::string(kXmlHead) + "<sst xmlns=\"" + kMain + "\" count=\"" + std::to_string(order.size()) +
                      "\" uniqueCount=\"" + std::to_string(order.size()) + "\">";
    // The entries follow the order list, whose positions are the indexes already written into the
    // cells. xml:space keeps spaces at the ends of a text.
    for (const std::string& s : order) sst += "<si><t xml:space=\"preserve\">" + Xml(s) + "</t></si>";
    sst += "</sst>";

    parts.emplace_back("[Content_Types].xml", types);
    parts.emplace_back("_rels/.rels", std::string(kXmlHead) +
                                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                          "<Relationship Id=\"rId1\" Type=\"" + kRel +
                                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parts.emplace_back("xl/workbook.xml", std::string(kXmlHead) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                                              "\">" + (o.date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>") +
                                              "<sheets>" + sheets + "</sheets></workbook>");
    parts.emplace_back("xl/_rels/workbook.xml.rels", rels);
    // Cells refer to these two formats by position: 0 is the default and 1 the date format, so
    // their order must stay as it is.
    parts.emplace_back("xl/styles.xml", std::string(kXmlHead) + "<styleSheet xmlns=\"" + kMain +
                                            "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/>"
                                            "<xf numFmtId=\"14\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>");
    parts.emplace_back("xl/sharedStrings.xml", sst);
    for (auto& p : sheetParts) parts.push_back(std::move(p));
    return ZipBytes(parts);
}

// Builds each table as one XML string inside content.xml. Folding compares the finished XML of
// neighbouring rows, so two rows count as equal only when all their cells are written alike.
std::string OdsBytes(const SheetRows& rows, const SheetOptions& o) {
    auto table = [&](const std::string& name, const SheetRows& cells) {
        std::vector<std::pair<std::string, int>> rows;  // each row's cells, and how often it stands
        for (const auto& row : cells) {
            std::string xml;
            for (const SheetCell& c : row) xml += OdsCell(c);
            // Only the row directly before is compared. Rows X, X, Y, X become X twice, Y once and
            // X once, so the order is kept.
            if (o.foldRepeatedRows && !rows.empty() && rows.back().first == xml)
                ++rows.back().second;
            else
                rows.emplace_back(xml, 1);
        }
        // The empty rest of the sheet is added after the data rows and stands for 1048000 rows of
        // 1024 cells. A reader that expands repeats without care would build all of them.
        if (o.foldRepeatedRows)
            rows.emplace_back("<table:table-cell table:number-columns-repeated=\"1024\"/>", 1048000);
        std::string xml = "<table:table table:name=\"" + Xml(name) + "\">";
        for (const auto& [cellsXml, count] : rows) {
            xml += count > 1 ? "<table:table-row table:number-rows-repeated=\"" + std::to_string(count) + "\">"
                             : std::string("<table:table-row>");
            xml += cellsXml + "</table:table-row>";
        }
        return xml + "</table:table>";
    };
    std::string body;
    if (!o.firstSheetName.empty()) body += table(o.firstSheetName, {{std::string("notes")}});
    body += table(o.sheetName, rows);
    const std::string content =
        std::string(kXmlHead) +
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet>" +
        body + "</office:spreadsheet></office:body></office:document-content>";
    const std::string manifest =
        std::string(kXmlHead) +
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>";
    // An OpenDocument package has its mimetype entry first, so the order of this list matters.
    return ZipBytes({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                     {"META-INF/manifest.xml", manifest},
                     {"content.xml", content}});
}

// A row may not hold more cells than there are variables, because each cell looks up its variable
// by position to see whether it is the date column. The column is found by exact name; if no
// variable has that name, its numbers stay plain numbers.
SheetRows SheetRowsOf(const StataData& data, const std::string& dateColumn) {
    SheetRows rows(1);
    for (const StataVariable& v : data.variables) rows[0].push_back(v.name);
    for (const auto& stataRow : data.rows) {
        std::vector<SheetCell> row;
        for (std::size_t i = 0; i < stataRow.size(); ++i) {
            const StataCell& cell = stataRow[i];
            if (const auto* x = std::get_if<double>(&cell)) {
                if (data.variables[i].name == dateColumn)
                    row.emplace_back(std::in_place_type<SheetDate>, SheetDate{*x + 21916});
                else
                    row.emplace_back(std::in_place_type<double>, *x);
            } else if (const auto* s = std::get_if<std::string>(&cell)) {
                row.emplace_back(std::in_place_type<std::string>, *s);
            } else {
                // A default-made cell holds the first alternative of the variant, the empty one,
                // so the later cells keep their columns.
                row.emplace_back();
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes the names and then the rows with the same line end, the last row included. A missing
// value leaves nothing between its delimiters, so the number of fields stays the same.
std::string CsvTextOf(const StataData& data, char delimiter, bool crlf, bool bom, const std::string& dateColumn) {
    const std::string end = crlf ? "\r\n" : "\n";
    auto field = [&](const std::string& s) {
        // Only a text with the delimiter, a quote or a line break is quoted, and quotes inside it
        // are doubled: a"b becomes "a""b". With a semicolon as delimiter, a comma alone needs no
        // quotes.
        if (s.find_first_of(std::string(1, delimiter) + "\"\r\n") == std::string::npos) return s;
        std::string q = "\"";
        for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    std::string text = bom ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < data.variables.size(); ++i)
        text += (i ? std::string(1, delimiter) : std::string()) + field(data.variables[i].name);
    text += end;
    for (const auto& row : data.rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) text += delimiter;
            if (const auto* x = std::get_if<double>(&row[i])) {
                // The cast drops any time of day, so day 14610.5 is written as 2000-01-01, while
                // SheetRowsOf would keep the half day.
                text += data.variables[i].name == dateColumn ? IsoDateText(static_cast<std::int32_t>(*x) + 21916) : Number(*x);
            } else if (const auto* s = std::get_if<std::string>(&row[i])) {
                text += field(*s);
            }
        }
        text += end;
    }
    return text;
}

}  // namespace serix::testing
