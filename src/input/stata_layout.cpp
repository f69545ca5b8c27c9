// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/stata_layout.h"

#include <algorithm>

#include "platform/echo_text.h"
#include "platform/number_text.h"

namespace serix {

bool IsKnownStataRelease(int release) {
    return (release >= 102 && release <= 115) || (release >= 117 && release <= 119);
}

// Expects a release that IsKnownStataRelease accepts, as others would get widths too. Fields that
// belong only to the other layout stay at 0 or false.
StataWidths StataWidthsFor(int r) {
    StataWidths w;
    if (r >= 117) {
        w.manyMissing = true;
        w.variableCount = r == 119 ? 4 : 2;
        w.observationCount = r == 117 ? 4 : 8;
        w.labelLength = r == 117 ? 1 : 2;
        // The widths of texts include a closing byte 0. From 118 on text is UTF-8 with up to 4
        // bytes a character: names of 32 characters need 4 * 32 + 1 = 129, labels of 80 need 321.
        w.name = r == 117 ? 33 : 129;
        w.sortEntry = r == 119 ? 4 : 2;
        w.format = r == 117 ? 49 : 57;
        w.variableLabel = r == 117 ? 81 : 321;
        w.longStringObservation = r == 117 ? 4 : 8;
        // A reference has 8 bytes in all, so 16 bits for v in release 118 leave 48 for o.
        w.longStringVariableBits = r == 117 ? 32 : r == 118 ? 16 : 24;
        return w;
    }
    // Names, value-label names and expansion-field lengths widen at 110, labels at 108: that is
    // how every writer of these releases lays them out.
    w.characterTypes = r <= 110;
    w.expansionFields = r >= 105;
    w.manyMissing = r >= 113;
    w.dataLabel = r < 108 ? 32 : 81;
    w.timeStamp = r >= 105 ? 18 : 0;
    w.expansionLength = r < 110 ? 2 : 4;
    w.name = r < 110 ? 9 : 33;
    w.sortEntry = 2;
    w.format = r <= 104 ? 7 : r <= 113 ? 12 : 49;
    w.variableLabel = r < 108 ? 32 : 81;
    return w;
}

StataLayout ParseStataLayout(ByteCursor& in) {
    StataLayout layout;
    // The tagged form is tried first. It begins with byte 60, so it cannot be taken for a binary
    // release number.
    if (in.SkipIf("<stata_dta>")) {
        ParseTaggedLayout(in, layout);
        return layout;
    }
    const int release = static_cast<int>(in.Unsigned(1, "the release number"));
    // 117 to 119 are refused here although they are known, because they exist only in tagged form.
    if (!IsKnownStataRelease(release) || release >= 117)
        in.Fail(0, "the first byte, " + IntText(release) +
                       ", is no release this program reads (102 to 115, or 117 to 119 in a file that begins with "
                       "<stata_dta>); the file may not be a Stata data set.");
    layout.release = release;
    layout.widths = StataWidthsFor(release);
    ParseBinaryHeaderLayout(in, layout);
    return layout;
}

void SetStataCounts(ByteCursor& in, StataLayout& layout, std::uint64_t nvar, std::uint64_t nvarAt, std::uint64_t nobs,
                    std::uint64_t nobsAt) {
    if (nvar > static_cast<std::uint64_t>(kMaxStataVariables))
        in.Fail(nvarAt, "the data set has " + std::to_string(nvar) + " variables; at most " +
                            IntText(kMaxStataVariables) + " can be read.");
    // Compared in 64 bits before narrowing: a count of 4294967297 cast to 32 bits would become 1.
    if (nobs > static_cast<std::uint64_t>(kMaxStataObservations))
        in.Fail(nobsAt, "the data set has " + std::to_string(nobs) + " observations; a run handles at most " +
                            IntText(kMaxStataObservations) + " records.");
    layout.nvar = static_cast<int>(nvar);
    layout.nobs = static_cast<std::int32_t>(nobs);
}

void ParseBinaryHeaderLayout(ByteCursor& in, StataLayout& layout) {
    const StataWidths& w = layout.widths;
    const auto order = in.Unsigned(1, "the byte order");
    if (order != 1 && order != 2)
        in.Fail(1, "the byte order is " + std::to_string(order) +
                       "; a data set has 1 (high byte first) or 2 (low byte first).");
    // Must come before the first number of more than one byte: the bytes 00 05 are 5 with the high
    // byte first, but 1280 with the low byte first.
    in.SetHighByteFirst(order == 1);
    in.Skip(2, "the file type");
    const std::int64_t nvar = in.Signed(2, "the number of variables");
    const std::int64_t nobs = in.Signed(4, "the number of observations");
    // Negative counts must be refused before the casts to unsigned, which would turn -1 into a
    // huge number. The offsets follow the header: release at 0, byte order 1, file type 2,
    // variables 4, observations 6.
    if (nvar < 0) in.Fail(4, "the number of variables, " + std::to_string(nvar) + ", is not a count.");
    if (nobs < 0) in.Fail(6, "the number of observations, " + std::to_string(nobs) + ", is not a count.");
    SetStataCounts(in, layout, static_cast<std::uint64_t>(nvar), 4, static_cast<std::uint64_t>(nobs), 6);
    const auto n = static_cast<std::uint64_t>(layout.nvar);

    in.Skip(static_cast<std::uint64_t>(w.dataLabel), "the data label");
    in.Skip(static_cast<std::uint64_t>(w.timeStamp), "the time stamp");
    // Asks for the whole list at once, so that a count larger than the file can hold fails before
    // the vector grows.
    in.Need(n, "the type list");
    for (int i = 1; i <= layout.nvar; ++i)
        layout.types.push_back(BinaryHeaderType(static_cast<int>(in.Unsigned(1, "the type list")), w.characterTypes));
    in.Need(n * static_cast<std::uint64_t>(w.name), "the variable names");
    for (int i = 1; i <= layout.nvar; ++i) {
        const std::uint64_t at = in.Offset();
        const auto field = in.Take(static_cast<std::uint64_t>(w.name), "the variable names");
        // A name without its closing 0 means the fields do not line up with the release's widths.
        if (std::find(field.begin(), field.end(), 0) == field.end())
            in.Fail(at, "the name of variable " + IntText(i) + " has no byte 0 within its " + IntText(w.name) +
                            " bytes; the descriptors are damaged.");
        layout.names.push_back(CutStataName({reinterpret_cast<const char*>(field.data()), field.size()}));
    }
    // The list has one entry more than there are variables, for its closing 0: 5 variables take 6
    // * 2 = 12 bytes.
    in.Skip((n + 1) * static_cast<std::uint64_t>(w.sortEntry), "the sort list");
    ReadStataTexts(in, layout.formats, layout.nvar, w.format, "the display formats");
    ReadStataTexts(in, layout.labelNames, layout.nvar, w.name, "the value-label names");
    in.Skip(n * static_cast<std::uint64_t>(w.variableLabel), "the variable labels");
    if (w.expansionFields) {
        // The run ends after the entry whose type and length add up to 0.
        for (;;) {
            const auto type = static_cast<std::int64_t>(in.Unsigned(1, "the type of an expansion field"));
            const std::int64_t length = in.Signed(w.expansionLength, "the length of an expansion field");
            // Type 1 with length 20 skips 20 bytes and goes on, as the sum is 21.
            if (length > 0) in.Skip(static_cast<std::uint64_t>(length), "the contents of an expansion field");
            if (type + length == 0) break;
        }
    }
    // The cursor now stands at the first data row. PlaceStataRows records that offset and skips
    // the rows, which leaves the cursor at the value labels.
    PlaceStataRows(in, layout);
    layout.valueLabelsOffset = in.Offset();
}

void ReadStataTexts(ByteCursor& in, std::vector<std::string>& texts, int count, int width, const char* what) {
    // Checks the room for all fields before the old texts are dropped and new ones added.
    in.Need(static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(width), what);
    texts.clear();
    for (int i = 1; i <= count; ++i) {
        const auto field = in.Take(static_cast<std::uint64_t>(width), what);
        texts.push_back(CutStataText({reinterpret_cast<const char*>(field.data()), field.size()}));
    }
}

void PlaceStataRows(ByteCursor& in, StataLayout& layout) {
    layout.position.clear();
    layout.rowWidth = 0;
    // A running sum gives the offsets: widths 2, 8 and 4 give positions 0, 2 and 10 and a row of
    // 14 bytes.
    for (const StataType& t : layout.types) {
        layout.position.push_back(layout.rowWidth);
        layout.rowWidth += static_cast<std::uint64_t>(t.width);
    }
    layout.dataOffset = in.Offset();
    const std::uint64_t need = static_cast<std::uint64_t>(layout.nobs) * layout.rowWidth;
    // This can hold only when rowWidth is above 0, so the message may divide by it. With 3 rows of
    // 14 bytes and 30 bytes left, 30 / 14 + 1 names observation 3.
    if (need > in.Left())
        in.Fail(in.Offset(), "the file ends (after " + std::to_string(in.Size()) + " bytes) within observation " +
                                 std::to_string(in.Left() / layout.rowWidth + 1) + " of " + IntText(layout.nobs) +
                                 "; each row needs " + std::to_string(layout.rowWidth) + " bytes.");
    in.Skip(need, "the data rows");
}

// Seeks afresh on each call, so values may be read in any order once PlaceStataRows has run. r and
// i start at 1: with rows of 14 bytes and variable 2 at position 2, observation 3 lies 2 * 14 + 2
// = 30 bytes after dataOffset.
StataNumber ReadStataValue(ByteCursor& in, const StataLayout& layout, std::int32_t r, int i) {
    in.Seek(layout.dataOffset + static_cast<std::uint64_t>(r - 1) * layout.rowWidth +
                layout.position[static_cast<std::size_t>(i - 1)],
            "a data row");
    return ReadStataNumber(in, layout.Type(i), layout.widths.manyMissing, "a data row");
}

std::string ReadStataText(ByteCursor& in, const StataLayout& layout, std::int32_t r, int i) {
    const StataType& t = layout.Type(i);
    in.Seek(layout.dataOffset + static_cast<std::uint64_t>(r - 1) * layout.rowWidth +
                layout.position[static_cast<std::size_t>(i - 1)],
            "a data row");
    // Kept for the failure below, because reading the reference moves the cursor.
    const std::uint64_t at = in.Offset();
    if (t.kind == StataKind::Str) {
        const auto field = in.Take(static_cast<std::uint64_t>(t.width), "a data row");
        return CutStataText({reinterpret_cast<const char*>(field.data()), field.size()});
    }
    // Any kind but Str is read as a reference here, so the caller must pass a string variable.
    const auto [v, o] =
        SplitLongStringReference(in.Unsigned(8, "a long-string reference"), layout.widths.longStringVariableBits);
    // The pair (0, 0) stands for the empty string, which has no entry among the long strings.
    if (v == 0 && o == 0) return std::string();
    const auto found = layout.longStrings.find({v, o});
    if (found == layout.longStrings.end())
        in.Fail(at, "observation " + IntText(r) + ", variable " + IntText(i) + " (" +
                        EchoText(layout.names[static_cast<std::size_t>(i - 1)]) + ") refers to the long string (" +
                        std::to_string(v) + ", " + std::to_string(o) + "), which <strls> does not hold.");
    return CutStataText(found->second);
}

}  // namespace serix
