// SPDX-License-Identifier: GPL-3.0-or-later
// Releases 117 to 119: tagged sections in a fixed order. They are read front to back and every
// tag is checked; the map's offsets are not needed for that.
#include "input/stata_layout.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// Walks the sections of a tagged data set from the header to the long strings and fills the layout
// that later value reads depend on. The release comes first because it sets the field widths, then
// the byte order because the numbers after it are read by it, then the counts, which size the
// per-variable sections. Sections of no use here are passed over by a computed length between
// checked tags. The cursor ends just past the long strings, and that place is kept for the value
// labels.
std::string Printable(std::span<const unsigned char> bytes) {
    std::string s;
    for (unsigned char c : bytes) s += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    return s;
}

// A section of `bytes` bytes that nothing here uses.
void SkipSection(ByteCursor& in, const std::string& tag, std::uint64_t bytes, const char* what) {
    in.Expect("<" + tag + ">");
    // The length comes from the caller and not from the section, so the closing tag after it is
    // what confirms the computed size.
    in.Skip(bytes, what);
    in.Expect("</" + tag + ">");
}

void ReadRelease(ByteCursor& in, StataLayout& layout) {
    in.Expect("<header><release>");
    // Taken before the digits are read, so that a failure points at their first byte.
    const std::uint64_t at = in.Offset();
    const auto digits = in.Take(3, "the release number");
    const std::optional<std::int64_t> release = ParseWholeNumber(Printable(digits));
    if (!release || *release < 117 || *release > 119)
        in.Fail(at, "release \"" + Printable(digits) +
                        "\" is not a Stata release this program reads (102 to 115 and 117 to 119).");
    layout.release = static_cast<int>(*release);
    layout.widths = StataWidthsFor(layout.release);
    in.Expect("</release><byteorder>");
    const std::uint64_t orderAt = in.Offset();
    const std::string order = Printable(in.Take(3, "the byte order"));
    if (order != "MSF" && order != "LSF")
        in.Fail(orderAt,
                "the byte order is \"" + order + "\"; a data set has MSF (high byte first) or LSF (low byte first).");
    // Has to precede the first number of more than one byte, which is the variable count right
    // after this header part.
    in.SetHighByteFirst(order == "MSF");
    in.Expect("</byteorder>");
}

}  // namespace

void ParseTaggedLayout(ByteCursor& in, StataLayout& layout) {
    ReadRelease(in, layout);
    const StataWidths& w = layout.widths;
    in.Expect("<K>");
    const std::uint64_t nvarAt = in.Offset();
    const std::uint64_t nvar = in.Unsigned(w.variableCount, "the number of variables");
    in.Expect("</K><N>");
    const std::uint64_t nobsAt = in.Offset();
    const std::uint64_t nobs = in.Unsigned(w.observationCount, "the number of observations");
    in.Expect("</N>");
    // The per-variable loops and sizes below use layout.nvar, so the counts must be settled before
    // any of them.
    SetStataCounts(in, layout, nvar, nvarAt, nobs, nobsAt);
    const auto n = static_cast<std::uint64_t>(layout.nvar);

    in.Expect("<label>");
    in.Skip(in.Unsigned(w.labelLength, "the length of the data label"), "the data label");
    in.Expect("</label><timestamp>");
    in.Skip(in.Unsigned(1, "the length of the time stamp"), "the time stamp");
    in.Expect("</timestamp></header>");
    // The map has a fixed size of 14 entries of 8 bytes, 112 bytes in all.
    SkipSection(in, "map", 14 * 8, "the map");

    in.Expect("<variable_types>");
    in.Need(2 * n, "the variable types");
    for (int i = 1; i <= layout.nvar; ++i) {
        const std::uint64_t at = in.Offset();
        const auto code = static_cast<int>(in.Unsigned(2, "the variable types"));
        const std::optional<StataType> t = TaggedType(code);
        // Codes in the gaps, such as 0 or 40000, give no type. Without one the value's width in a
        // data row would be unknown.
        if (!t)
            in.Fail(at, "variable " + IntText(i) + " has the type code " + IntText(code) +
                            ", which the format does not define.");
        layout.types.push_back(*t);
    }
    in.Expect("</variable_types><varnames>");
    in.Need(n * static_cast<std::uint64_t>(w.name), "the variable names");
    for (int i = 1; i <= layout.nvar; ++i) {
        const auto field = in.Take(static_cast<std::uint64_t>(w.name), "the variable names");
        layout.names.push_back(CutStataText({reinterpret_cast<const char*>(field.data()), field.size()}));
    }
    in.Expect("</varnames>");
    // The sort list has one entry more than there are variables: 3 variables with 2-byte entries
    // take 8 bytes.
    SkipSection(in, "sortlist", (n + 1) * static_cast<std::uint64_t>(w.sortEntry), "the sort list");
    in.Expect("<formats>");
    ReadStataTexts(in, layout.formats, layout.nvar, w.format, "the display formats");
    // One tag at a time, as around the sections read past: a damaged tag is named at its own byte.
    in.Expect("</formats>");
    in.Expect("<value_label_names>");
    ReadStataTexts(in, layout.labelNames, layout.nvar, w.name, "the value-label names");
    in.Expect("</value_label_names>");
    SkipSection(in, "variable_labels", n * static_cast<std::uint64_t>(w.variableLabel), "the variable labels");

    in.Expect("<characteristics>");
    // No count of characteristics is read; the first tag that is not an opening one ends the loop
    // and must then close the section.
    while (in.SkipIf("<ch>")) {
        in.Skip(in.Unsigned(4, "the length of a characteristic"), "a characteristic");
        in.Expect("</ch>");
    }
    in.Expect("</characteristics><data>");
    // Runs once the types are complete, and must leave the cursor just past the last row, where
    // the closing tag is expected.
    PlaceStataRows(in, layout);
    in.Expect("</data><strls>");
    while (in.SkipIf("GSO")) {
        const std::uint64_t v = in.Unsigned(4, "a long string's variable");
        const std::uint64_t o = in.Unsigned(w.longStringObservation, "a long string's observation");
        // The kind is not recorded, so text and binary strings are stored alike at their full
        // stored length.
        in.Skip(1, "a long string's kind");
        const auto text = in.Take(in.Unsigned(4, "a long string's length"), "a long string");
        // The key has the (v, o) order that SplitLongStringReference returns. The text is a view
        // of the input bytes, not a copy, so those bytes must outlive the layout. A repeated key
        // keeps its first text.
        layout.longStrings.emplace(std::make_pair(v, o),
                                   std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    }
    in.Expect("</strls>");
    layout.valueLabelsOffset = in.Offset();
}

}  // namespace serix
