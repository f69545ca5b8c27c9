// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/xlsx_parts.h"

#include <algorithm>
#include <string_view>

namespace serix {

namespace {

// The value of attribute `name` in the tag text (without the "<" and ">"); nothing when absent.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    // A hit may lie inside a longer name, as "r" does in "xr", so the search goes on from the next
    // byte until a hit passes the checks below.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: after a blank, before "=".
        if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n' && tag[at - 1] != '\r')) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // The closing quote must be the same character as the opening one, so a value in double
        // quotes may hold an apostrophe.
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return XmlUnescaped(tag.substr(i + 1, end - i - 1));
    }
    return std::nullopt;
}

// Start tags of the element `name` (with or without a namespace prefix), each as its text.
template <class Each>
void ForEachTag(std::string_view xml, std::string_view name, Each each) {
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        const std::size_t end = xml.find('>', at);
        if (end == std::string_view::npos) return;
        std::string_view tag = xml.substr(at + 1, end - at - 1);
        // An end tag such as "/t" has its slash at 0, which leaves an empty name that matches no
        // element. Without a blank or slash this is npos, and the whole tag is the name.
        std::size_t nameEnd = tag.find_first_of(" \t\r\n/");
        std::string_view tagName = tag.substr(0, nameEnd);
        if (const std::size_t colon = tagName.find(':'); colon != std::string_view::npos) tagName.remove_prefix(colon + 1);
        // The second argument is the offset in xml just past the ">", where the element's content
        // begins. A self-closing tag still ends in "/", which callers test before they read
        // content.
        if (tagName == name) each(tag, end + 1);
    }
}

// Appends code point c in one to four bytes; from 0x110000 up nothing is appended. Each following
// byte carries six bits: 0x20ac gives 0x2, 0x02 and 0x2c, written as e2 82 ac.
void AppendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// "B12" as (row 11, column 1).
bool CellReference(std::string_view r, int& row, int& column) {
    std::size_t i = 0;
    long col = 0, rowNumber = 0;
    // Letters count in base 26 with A as 1, so AA is 27 and becomes column 26. The limit in the
    // loop condition keeps col from overflowing on a long run of letters.
    for (; i < r.size() && r[i] >= 'A' && r[i] <= 'Z' && col <= 16384; ++i) col = col * 26 + (r[i] - 'A' + 1);
    const std::size_t digits = i;
    for (; i < r.size() && r[i] >= '0' && r[i] <= '9' && rowNumber <= 1048576; ++i) rowNumber = rowNumber * 10 + (r[i] - '0');
    // A loop stopped by its limit leaves a number above that limit, so it is refused here along
    // with missing letters, missing digits, row 0 and trailing characters. row and column are
    // written only on success.
    if (col == 0 || col > 16384 || i == digits || i != r.size() || rowNumber == 0 || rowNumber > 1048576) return false;
    row = static_cast<int>(rowNumber - 1);
    column = static_cast<int>(col - 1);
    return true;
}

// The texts of the <t> elements in xml, one after another.
std::string Texts(std::string_view xml) {
    std::string text;
    ForEachTag(xml, "t", [&](std::string_view tag, std::size_t from) {
        // An empty <t/> has no end tag of its own; the next "</" would close some other element,
        // and text from there would be taken in.
        if (!tag.empty() && tag.back() == '/') return;
        const std::size_t end = xml.find("</", from);
        if (end != std::string_view::npos) text += XmlUnescaped(xml.substr(from, end - from));
    });
    return text;
}

// The part of the sheet named `sheet` (or of the first): workbook.xml names it by a relationship id,
// which its .rels part maps to the part's path.
std::string SheetPart(const std::map<std::string, std::string>& parts, const std::string& sheet) {
    const auto workbook = parts.find("xl/workbook.xml");
    const auto rels = parts.find("xl/_rels/workbook.xml.rels");
    if (workbook == parts.end() || rels == parts.end()) return std::string();
    std::optional<std::string> id;
    ForEachTag(workbook->second, "sheet", [&](std::string_view tag, std::size_t) {
        if (id) return;
        const std::optional<std::string> name = Attribute(tag, "name");
        if (sheet.empty() || (name && *name == sheet)) {
            id = Attribute(tag, "r:id");
            // An empty id records that the sheet was found but has no relationship. Without it id
            // would stay unset and, for an empty sheet name, a later sheet would be taken for the
            // first.
            if (!id) id = std::string();
        }
    });
    if (!id || id->empty()) return std::string();
    std::string target;
    ForEachTag(rels->second, "Relationship", [&](std::string_view tag, std::size_t) {
        // An absent Id compares unequal to the non-empty id. If several relationships share the
        // id, the last one counts.
        if (Attribute(tag, "Id") == *id) target = Attribute(tag, "Target").value_or("");
    });
    if (target.empty()) return std::string();
    // Part names have no leading slash: "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml"
    // both give "xl/worksheets/sheet1.xml", so the lookup works before and after
    // MakeTargetsRelative.
    return target.front() == '/' ? target.substr(1) : "xl/" + target;
}

}  // namespace

// One pass from left to right; what a reference yields is not read again, so "&amp;lt;" becomes
// "&lt;" and not "<".
std::string XmlUnescaped(std::string_view t) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::size_t semi = t[i] == '&' ? t.find(';', i) : std::string_view::npos;
        // Ordinary characters come through here, and so does an "&" with no ";" after it, which
        // stays as it is.
        if (semi == std::string_view::npos) {
            out += t[i];
            continue;
        }
        const std::string_view ref = t.substr(i + 1, semi - i - 1);
        if (ref == "amp") out += '&';
        else if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() > 1 && ref.front() == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            unsigned long c = 0;
            for (char d : ref.substr(hex ? 2 : 1)) {
                const int v = d >= '0' && d <= '9' ? d - '0' : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                                          : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
                // Checked before the multiplication, so c cannot overflow however many digits
                // follow. A character that is no digit in the base gives the replacement character
                // U+FFFD.
                if (v < 0 || c > 0x10ffff) {
                    c = 0xfffd;
                    break;
                }
                c = c * (hex ? 16 : 10) + static_cast<unsigned long>(v);
            }
            AppendUtf8(out, c);
        } else {
            // An unknown reference is kept whole, with its "&" and ";".
            out += t.substr(i, semi - i + 1);
        }
        i = semi;
    }
    return out;
}

bool MakeTargetsRelative(std::map<std::string, std::string>& parts) {
    bool changed = false;
    for (auto& [name, xml] : parts) {
        // "xl/_rels/workbook.xml.rels" describes xl/workbook.xml: its targets are relative to "xl/".
        const std::size_t rels = name.rfind("_rels/");
        // The size test comes first because size() - 5 would wrap around for a shorter name.
        if (rels == std::string::npos || name.size() < 5 || name.compare(name.size() - 5, 5, ".rels") != 0) continue;
        // "xl/_rels/workbook.xml.rels" gives "/xl/", and the package's own "_rels/.rels" gives
        // "/".
        const std::string folder = "/" + name.substr(0, rels);
        std::string out;
        std::size_t from = 0;
        for (std::size_t at = xml.find("Target=\"/"); at != std::string::npos; at = xml.find("Target=\"/", at + 1)) {
            // Target=" is 8 characters long, so value is the offset of the leading slash. The new
            // text grows in out while xml stays unchanged, which keeps these offsets valid.
            const std::size_t value = at + 8;
            out += xml.substr(from, value - from);
            std::size_t depth = 0;
            for (char c : folder.substr(1)) depth += c == '/' ? 1 : 0;
            // A target inside the folder loses the folder: from "/xl/",
            // "/xl/worksheets/sheet1.xml" becomes "worksheets/sheet1.xml". Another climbs one
            // "../" for each folder level: "/docProps/app.xml" becomes "../docProps/app.xml".
            if (xml.compare(value, folder.size(), folder) == 0) {
                from = value + folder.size();
            } else {
                for (std::size_t k = 0; k < depth; ++k) out += "../";
                from = value + 1;
            }
            changed = true;
        }
        // from moves past 0 with the first rewrite, so 0 means that this part had no absolute
        // target and is left untouched.
        if (from == 0) continue;
        out += xml.substr(from);
        xml = std::move(out);
    }
    return changed;
}

std::string XlsxRunTexts(std::string_view xml) { return Texts(xml); }

std::string XlsxSheetPart(const std::map<std::string, std::string>& parts, const std::string& sheet) {
    return SheetPart(parts, sheet);
}

std::vector<InlineStringCell> XlsxInlineStrings(const std::map<std::string, std::string>& parts, const std::string& sheet) {
    std::vector<InlineStringCell> cells;
    const auto part = parts.find(SheetPart(parts, sheet));
    if (part == parts.end()) return cells;
    const std::string_view xml = part->second;
    ForEachTag(xml, "c", [&](std::string_view tag, std::size_t from) {
        if (!tag.empty() && tag.back() == '/') return;
        const std::optional<std::string> type = Attribute(tag, "t");
        // An absent type differs from both strings and returns here, so *type can be read below.
        if (type != "inlineStr" && type != "str") return;
        int row = 0, column = 0;
        const std::optional<std::string> r = Attribute(tag, "r");
        if (!r || !CellReference(*r, row, column)) return;
        std::size_t end = xml.find("</c>", from);
        if (end == std::string_view::npos) end = xml.size();
        const std::string_view body = xml.substr(from, end - from);
        if (*type == "inlineStr") {
            // An inline cell is kept even when its text is empty, whereas a "str" cell without a
            // <v> element is passed over.
            cells.push_back({row, column, Texts(body)});
        } else if (body.find("<f") == std::string_view::npos) {
            const std::size_t v = body.find("<v>");
            const std::size_t vEnd = body.find("</v>");
            if (v != std::string_view::npos && vEnd != std::string_view::npos && vEnd > v)
                cells.push_back({row, column, XmlUnescaped(body.substr(v + 3, vEnd - v - 3))});
        }
    });
    return cells;
}

namespace {

// A table:number-...-repeated count; 1 without one. Capped far beyond any sheet's rows and
// columns, so that no sum overflows.
std::int64_t RepeatCount(std::string_view tag, const char* attribute) {
    const std::optional<std::string> repeat = Attribute(tag, attribute);
    if (!repeat) return 1;
    std::int64_t n = 0;
    for (char c : *repeat) {
        if (c < '0' || c > '9') break;
        // The cap is applied at each digit, so n * 10 stays far within 64 bits however long the
        // attribute is.
        n = std::min(n * 10 + (c - '0'), std::int64_t{1} << 40);
    }
    // A count of 0, or one that does not start with a digit, is taken as 1, so a row or cell
    // always advances the position.
    return n > 1 ? n : 1;
}

}  // namespace

OdsSheetRows ScanOdsRows(std::string_view xml, const std::string& sheet) {
    OdsSheetRows scan;
    std::vector<RepeatedRow>& rows = scan.repeated;
    bool inside = false, found = false;
    std::int64_t row = 0, rowStart = 0, columns = 0;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        const std::size_t end = xml.find('>', at);
        if (end == std::string_view::npos) break;
        const std::string_view tag = xml.substr(at + 1, end - at - 1);
        const std::string_view name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
        if (name == "table:table" && !found) {
            const std::optional<std::string> tableName = Attribute(tag, "table:name");
            // With an empty sheet name the first table matches. A table without a name never
            // equals a name asked for.
            inside = found = sheet.empty() || tableName == sheet;
            row = 0;
        } else if (name == "/table:table") {
            if (inside) break;
        } else if (inside && name == "table:table-row") {
            const std::int64_t count = RepeatCount(tag, "table:number-rows-repeated");
            // Recorded before row moves on: a first row repeated 3 times is stored as row 0, count
            // 3, and the next row element starts at 3.
            if (count > 1) rows.push_back({row, count});
            rowStart = row;
            row = std::min(row + count, std::int64_t{1} << 50);
            columns = 0;
        } else if (inside && (name == "table:table-cell" || name == "table:covered-table-cell")) {
            // Covered cells take up columns too. One cell followed by one repeated 1023 times
            // makes 1024 columns.
            columns = std::min(columns + RepeatCount(tag, "table:number-columns-repeated"), std::int64_t{1} << 50);
            // Only a strictly wider row replaces the record, so the first of equally wide rows is
            // kept; for a repeated row, widestRow is the first of its repeats.
            if (columns > scan.widestColumns) {
                scan.widestColumns = columns;
                scan.widestRow = rowStart;
            }
        }
    }
    return scan;
}

}  // namespace serix
