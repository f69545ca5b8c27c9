// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cells of an .xlsx sheet part read in one pass over its text, for the common plain form:
// rows and cells each with their reference, cell types n, s, b, inlineStr or str, a style, and a
// stored value. A sheet in any other form (formulas, errors, cells without a reference, comments
// or other elements among the cells) is not taken, and is left to the spreadsheet library.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace serix {

struct PlainCell {
    // InlineString (inlineStr) and String (str) cells are read apart: the library passes over them.
    enum class Type { Number, SharedString, Bool, InlineString, String };
    int row = 0;     // from 0
    int column = 0;  // from 0
    Type type = Type::Number;
    std::size_t format = 0;  // the s attribute, 0 without one
    std::string_view value;  // the <v> text, empty without one
    bool hasValue = false;   // a <v> element with both tags
    bool hasBody = false;    // not an empty-element tag
    std::string_view inlineText;  // InlineString: the content of its <is> element, if any
};

struct PlainSheet {
    std::vector<PlainCell> cells;  // in the order of the text
    // The sheetData element's content: the part without it holds everything but the cells.
    std::size_t dataBegin = 0, dataEnd = 0;
};

std::optional<PlainSheet> ScanPlainSheet(std::string_view xml);

}  // namespace serix
