// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cells of an .xlsx sheet part read in one pass over its text, for the common plain form:
// rows and cells each with their reference, cell types n, s, b, inlineStr or str, a style, and a
// stored value. A sheet in any other form (formulas, errors, cells without a reference, comments
// or other elements among the cells) is not taken, and is left to the spreadsheet library.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace serix {

struct PlainCell {
    // InlineString (inlineStr) and String (str) cells are read apart: the library passes over them.
    enum class Type : std::uint8_t { Number, SharedString, Bool, InlineString, String };
    int row = 0;     // from 0
    int column = 0;  // from 0
    Type type = Type::Number;
    bool hasValue = false;   // a <v> element with both tags
    bool hasBody = false;    // not an empty-element tag
    // InlineString: where the text begins in inlineText when that is one <t> element of plain
    // characters (no markup, no references), as programs mostly write it; 0 otherwise.
    std::uint8_t plainTextAt = 0;
    std::uint32_t format = 0;  // the s attribute, 0 without one
    std::string_view value;    // the <v> text, empty without one
    std::string_view inlineText;  // InlineString: the content of its <is> element, if any

    // The text of a plain inline string (see plainTextAt).
    std::optional<std::string_view> PlainText() const {
        if (plainTextAt == 0) return std::nullopt;
        return inlineText.substr(plainTextAt, inlineText.size() - plainTextAt - 4);
    }
};

struct PlainSheet {
    std::vector<PlainCell> cells;  // in the order of the text
    // The sheetData element's content: the part without it holds everything but the cells.
    std::size_t dataBegin = 0, dataEnd = 0;
    // That content is well-formed XML in the sense of IsWellFormedXml's known content: every
    // attribute name is an XML name and every inline text plain.
    bool wellFormed = false;
};

std::optional<PlainSheet> ScanPlainSheet(std::string_view xml);

}  // namespace serix
