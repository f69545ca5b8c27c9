// SPDX-License-Identifier: GPL-3.0-or-later
// The value labels of a Stata data set: after the data rows (releases 102 to 115) or in
// <value_labels> (117 to 119), one table per label name.
#include "input/stata_layout.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// Looks up one value-label table by name and returns its texts by labelled value. The search
// starts at the offset kept in the layout and reads table after table in the form the release
// uses, until the name matches or the tables end. Tables that do not match must still be passed
// over to their exact end, because the next one is found only by where the last one stopped. An
// empty name or an unknown one gives an empty map.
std::string TextAt(std::span<const unsigned char> text, std::uint64_t from) {
    std::string s;
    for (std::uint64_t i = from; i < text.size() && text[static_cast<std::size_t>(i)] != 0; ++i)
        s += static_cast<char>(text[static_cast<std::size_t>(i)]);
    return s;
}

// Releases 102 to 104: a count, the name, a byte of padding, the values and 8-byte texts.
bool ReadShortTable(ByteCursor& in, const std::string& name, std::map<std::int32_t, std::string>& labels) {
    const auto n = static_cast<std::uint64_t>(in.Unsigned(2, "the size of a value-label table"));
    const auto nameField = in.Take(9, "the name of a value-label table");
    in.Skip(1, "the padding of a value-label table");
    const bool wanted = CutStataText({reinterpret_cast<const char*>(nameField.data()), nameField.size()}) == name;
    // Each label takes 10 bytes, 2 for the value and 8 for the text: 3 labels need 30 bytes, 6 of
    // values and then 24 of texts.
    in.Need(n * 10, "a value-label table");
    std::vector<std::int32_t> values;
    // All values come before the first text, so they are kept to be paired by position. They are
    // read for an unwanted table too, to move the cursor past it.
    for (std::uint64_t i = 0; i < n; ++i) values.push_back(static_cast<std::int32_t>(in.Signed(2, "a labelled value")));
    for (std::uint64_t i = 0; i < n; ++i) {
        const auto text = in.Take(8, "a value label");
        // A value listed twice keeps its last text. A text that fills all 8 bytes needs no closing
        // byte 0.
        if (wanted) labels[values[static_cast<std::size_t>(i)]] = CutStataText({reinterpret_cast<const char*>(text.data()), 8});
    }
    return wanted;
}

// Later releases: the table's length, the name, 3 bytes of padding, then n, the texts' length,
// n text offsets, n values and the texts, each ending with a byte 0.
bool ReadTable(ByteCursor& in, const StataLayout& layout, const std::string& name,
               std::map<std::int32_t, std::string>& labels) {
    const std::uint64_t length = in.Unsigned(4, "the length of a value-label table");
    const auto nameField = in.Take(static_cast<std::uint64_t>(layout.widths.name), "the name of a value-label table");
    in.Skip(3, "the padding of a value-label table");
    // The stored length counts from here, after the padding, so this is the base for finding the
    // next table.
    const std::uint64_t at = in.Offset();
    in.Need(length, "a value-label table");
    const bool wanted = CutStataText({reinterpret_cast<const char*>(nameField.data()), nameField.size()}) == name;
    if (wanted) {
        const std::uint64_t n = in.Unsigned(4, "the size of a value-label table");
        const std::uint64_t textLength = in.Unsigned(4, "the length of a value-label table's texts");
        // The parts must fill the length exactly: 2 labels with 10 bytes of texts need 8 + 16 + 10
        // = 34. A length below 8 is ruled out first, because the unsigned length - 8 would wrap
        // around.
        if (length < 8 || n > (length - 8) / 8 || 8 + 8 * n + textLength != length)
            in.Fail(at, "the value-label table \"" + name + "\" of " + std::to_string(length) + " bytes cannot hold " +
                            std::to_string(n) + " labels with " + std::to_string(textLength) + " bytes of texts.");
        std::vector<std::uint64_t> offsets;
        for (std::uint64_t i = 0; i < n; ++i) offsets.push_back(in.Unsigned(4, "a value label's offset"));
        std::vector<std::int32_t> values;
        for (std::uint64_t i = 0; i < n; ++i) values.push_back(static_cast<std::int32_t>(in.Signed(4, "a labelled value")));
        const auto text = in.Take(textLength, "the value labels' texts");
        for (std::uint64_t i = 0; i < n; ++i) {
            // Offsets count from the start of the texts and need not be in order. One equal to
            // textLength is refused as well, since no byte of text is left there.
            if (offsets[static_cast<std::size_t>(i)] >= textLength)
                in.Fail(at, "label " + std::to_string(i + 1) + " of the value-label table \"" + name +
                                "\" begins after the table's texts.");
            labels[values[static_cast<std::size_t>(i)]] = TextAt(text, offsets[static_cast<std::size_t>(i)]);
        }
    }
    // For an unwanted table this is the step that passes over its contents, none of which have
    // been read.
    in.Seek(at + length, "the next value-label table");
    return wanted;
}

}  // namespace

std::map<std::int32_t, std::string> ReadStataValueLabels(ByteCursor& in, const StataLayout& layout,
                                                         const std::string& name) {
    std::map<std::int32_t, std::string> labels;
    // Returns before the cursor is moved or any tag is checked.
    if (name.empty()) return labels;
    in.Seek(layout.valueLabelsOffset, "the value labels");
    const bool tagged = layout.release >= 117;
    if (tagged) in.Expect("<value_labels>");
    for (;;) {
        if (tagged) {
            // Tagged tables end at the first tag that is not <lbl>; untagged ones run to the end
            // of the file.
            if (!in.SkipIf("<lbl>")) break;
        } else if (in.Left() == 0) {
            break;
        }
        const bool found = layout.release <= 104 ? ReadShortTable(in, name, labels) : ReadTable(in, layout, name, labels);
        // The first table of that name wins. The search stops before its closing tag is checked.
        if (found) break;
        if (tagged) in.Expect("</lbl>");
    }
    return labels;
}

}  // namespace serix
