// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/xlsx_plain_sheet.h"

#include "platform/huge_pages.h"

namespace serix {

namespace {

class PlainScan {
public:
    explicit PlainScan(std::string_view xml) : s_(xml) {}

    std::optional<PlainSheet> Sheet() {
        // One sheetData element only. Within the cells' text a second could only stand in an inline
        // text that is not plain (each is looked at); after it, it is searched for.
        const std::size_t open = s_.find("<sheetData");
        if (open == std::string_view::npos) return std::nullopt;
        at_ = open + 10;
        PlainSheet sheet;
        if (Take("/>")) {
            if (s_.find("<sheetData", at_) != std::string_view::npos) return std::nullopt;
            sheet.dataBegin = sheet.dataEnd = at_;
            sheet.wellFormed = true;
            return sheet;
        }
        if (!Take(">")) return std::nullopt;
        sheet.dataBegin = at_;
        // A cell takes at least 11 bytes (<c r="A1"/>): room for all at once, touched as used.
        sheet.cells.reserve((s_.size() - at_) / 11);
        AdviseHugePages(sheet.cells.data(), sheet.cells.capacity() * sizeof(PlainCell));
        for (;;) {
            Blanks();
            if (Ahead("</sheetData>")) break;
            if (!Row(sheet.cells)) return std::nullopt;
        }
        if (s_.find("<sheetData", at_) != std::string_view::npos) return std::nullopt;
        sheet.dataEnd = at_;
        sheet.wellFormed = wellFormed_;
        return sheet;
    }

private:
    bool Ahead(std::string_view t) const { return s_.substr(at_, t.size()) == t; }
    bool Take(std::string_view t) {
        if (!Ahead(t)) return false;
        at_ += t.size();
        return true;
    }
    void Blanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r' || s_[at_] == '\n')) ++at_;
    }
    static bool NumberChars(std::string_view v) {
        for (char c : v)
            if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
        return true;
    }
    static bool Digits(std::string_view v) {
        if (v.empty() || v.size() > 9) return false;
        for (char c : v)
            if (c < '0' || c > '9') return false;
        return true;
    }
    static int Number(std::string_view v) {
        int n = 0;
        for (char c : v) n = n * 10 + (c - '0');
        return n;
    }
    static bool Reference(std::string_view r, int& row, int& column) {
        std::size_t i = 0;
        long col = 0;
        for (; i < r.size() && r[i] >= 'A' && r[i] <= 'Z' && i < 3; ++i) col = col * 26 + (r[i] - 'A' + 1);
        // Up to 9 digits, read as they are checked.
        if (col == 0 || col > 16384 || i == r.size() || r.size() - i > 9) return false;
        int n = 0;
        for (; i < r.size(); ++i) {
            if (r[i] < '0' || r[i] > '9') return false;
            n = n * 10 + (r[i] - '0');
        }
        if (n == 0 || n > 1048576) return false;
        row = n - 1;
        column = static_cast<int>(col - 1);
        return true;
    }

    // The attributes of the start tag from here to its end, "/>" (true in `empty`) or ">"; each
    // as name and raw value. False for anything that is not plain attributes.
    template <class Each>
    bool Attributes(bool& empty, Each each) {
        for (;;) {
            const std::size_t before = at_;
            Blanks();
            if (Take("/>")) return empty = true;
            if (Take(">")) return !(empty = false);
            if (at_ == before) return false;
            const std::size_t name = at_;
            while (at_ < s_.size() && s_[at_] != '=' && s_[at_] != ' ' && s_[at_] != '>' && s_[at_] != '/') ++at_;
            const std::string_view attribute = s_.substr(name, at_ - name);
            if (attribute.empty() || !Take("=\"")) return false;
            // The value runs to the next quote, and holds no markup or reference.
            std::size_t end = at_;
            while (end < s_.size() && s_[end] != '"' && s_[end] != '&' && s_[end] != '<') ++end;
            if (end == s_.size() || s_[end] != '"') return false;
            const std::string_view value = s_.substr(at_, end - at_);
            if (!each(attribute, value)) return false;
            at_ = end + 1;
        }
    }

    // An XML name, as the well-formedness check reads names.
    static bool XmlName(std::string_view name) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
                                static_cast<unsigned char>(c) >= 0x80;
            if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '-' || c == '.'))) return false;
        }
        return !name.empty();
    }

    // Where TEXT begins in <t>TEXT</t> or <t xml:space="preserve">TEXT</t> at `from`, TEXT free of
    // markup and references, with the end of the </t>; 0 when there is no such element.
    std::uint8_t PlainText(std::size_t from, std::size_t& end) const {
        std::uint8_t open = 0;
        if (s_.substr(from, 3) == "<t>")
            open = 3;
        else if (s_.substr(from, 24) == "<t xml:space=\"preserve\">")
            open = 24;
        else
            return 0;
        end = from + open;
        while (end < s_.size() && s_[end] != '<' && s_[end] != '&') ++end;
        if (s_.substr(end, 4) != "</t>") return 0;
        end += 4;
        return open;
    }

    bool Row(std::vector<PlainCell>& cells) {
        if (!Take("<row") || at_ >= s_.size() || (s_[at_] != ' ' && s_[at_] != '>')) return false;
        int row = -1;
        bool empty = false;
        const bool plain = Attributes(empty, [&](std::string_view name, std::string_view value) {
            if (name != "r") {
                // Heights, spans and the like touch no cell.
                if (!XmlName(name)) wellFormed_ = false;
                return true;
            }
            if (!Digits(value)) return false;
            const int n = Number(value);
            if (n == 0 || n > 1048576) return false;
            row = n - 1;
            return true;
        });
        if (!plain || row < 0) return false;
        if (empty) return true;
        for (;;) {
            Blanks();
            if (Take("</row>")) return true;
            if (!Cell(row, cells)) return false;
        }
    }

    bool Cell(int row, std::vector<PlainCell>& cells) {
        if (!Take("<c") || at_ >= s_.size() || (s_[at_] != ' ' && s_[at_] != '>' && s_[at_] != '/')) return false;
        PlainCell cell;
        bool referenced = false, empty = false;
        const bool plain = Attributes(empty, [&](std::string_view name, std::string_view value) {
            if (name == "r") return referenced = Reference(value, cell.row, cell.column);
            if (name == "s") {
                if (!Digits(value)) return false;
                cell.format = static_cast<std::uint32_t>(Number(value));
                return true;
            }
            if (name != "t") return false;
            if (value == "n")
                cell.type = PlainCell::Type::Number;
            else if (value == "s")
                cell.type = PlainCell::Type::SharedString;
            else if (value == "b")
                cell.type = PlainCell::Type::Bool;
            else if (value == "inlineStr")
                cell.type = PlainCell::Type::InlineString;
            else if (value == "str")
                cell.type = PlainCell::Type::String;
            else
                return false;
            return true;
        });
        if (!plain || !referenced || cell.row != row) return false;
        if (!empty) {
            cell.hasBody = true;
            for (;;) {
                Blanks();
                if (Take("</c>")) break;
                if (Take("<v>")) {
                    if (cell.hasValue) return false;
                    cell.hasValue = true;
                    // The value runs to "</v>" and holds no markup or reference: to the first '<'.
                    std::size_t end = at_;
                    while (end < s_.size() && s_[end] != '<' && s_[end] != '&') ++end;
                    if (s_.substr(end, 4) != "</v>") return false;
                    cell.value = s_.substr(at_, end - at_);
                    at_ = end + 4;
                } else if (Take("<v/>")) {
                } else if (cell.type == PlainCell::Type::InlineString && Take("<is>")) {
                    // The text is read apart, as for the cells the library passes over.
                    if (!cell.inlineText.empty()) return false;
                    std::size_t textEnd = 0;
                    const std::uint8_t plainAt = PlainText(at_, textEnd);
                    if (plainAt != 0 && s_.substr(textEnd, 5) == "</is>") {
                        cell.inlineText = s_.substr(at_, textEnd - at_);
                        cell.plainTextAt = plainAt;
                        at_ = textEnd + 5;
                        continue;
                    }
                    const std::size_t end = s_.find("</is>", at_);
                    if (end == std::string_view::npos) return false;
                    cell.inlineText = s_.substr(at_, end - at_);
                    if (cell.inlineText.find("</c>") != std::string_view::npos || cell.inlineText.empty() ||
                        cell.inlineText.find("<sheetData") != std::string_view::npos)
                        return false;
                    wellFormed_ = false;
                    at_ = end + 5;
                } else {
                    return false;
                }
            }
        }
        // A number that a plain reading could take differently from the library's is left to it.
        if (cell.type == PlainCell::Type::Number && !NumberChars(cell.value)) return false;
        if ((cell.type == PlainCell::Type::SharedString || cell.type == PlainCell::Type::Bool) && !cell.value.empty() &&
            !Digits(cell.value))
            return false;
        cells.push_back(cell);
        return true;
    }

    std::string_view s_;
    std::size_t at_ = 0;
    bool wellFormed_ = true;
};

}  // namespace

std::optional<PlainSheet> ScanPlainSheet(std::string_view xml) { return PlainScan(xml).Sheet(); }

}  // namespace serix
