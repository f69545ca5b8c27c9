// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of a Stata data set: every width that depends on the release, the header and the
// descriptors of both layouts (releases 102 to 115 with a binary header, 117 to 119 tagged), and
// where each value of each data row lies. The reader and the case selection's loader share it
// and differ only in what they keep.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "input/byte_cursor.h"
#include "input/stata_values.h"
#include "platform/count_limits.h"

namespace serix {

// A run handles at most this many records and columns (they are counted in 32 bits).
inline constexpr std::int64_t kMaxStataObservations = kMaxCount;
inline constexpr std::int64_t kMaxStataVariables = kMaxCount;

// Every release-dependent width, fixed once the release is known.
struct StataWidths {
    bool characterTypes = false;   // type list as characters "b".."d" (up to 110)
    bool expansionFields = false;  // 105 and later, binary header only
    bool manyMissing = false;      // 27 missing codes (113 and later)
    int dataLabel = 0;             // binary header: fixed field
    int timeStamp = 0;             // binary header: fixed field (0: none)
    int expansionLength = 0;       // bytes of an expansion field's length
    int variableCount = 0;         // tagged: bytes of nvar (<K>)
    int observationCount = 0;      // tagged: bytes of nobs (<N>)
    int labelLength = 0;           // tagged: bytes of the data label's length
    int name = 0;                  // variable names and value-label names
    int sortEntry = 0;
    int format = 0;
    int variableLabel = 0;
    int longStringObservation = 0;   // tagged: bytes of o in a <strls> entry
    int longStringVariableBits = 0;  // tagged: low bits of a strL reference that hold v
};

// True for the releases this program reads: 102 to 115, 117 to 119.
bool IsKnownStataRelease(int release);
StataWidths StataWidthsFor(int release);

struct StataLayout {
    int release = 0;
    StataWidths widths;
    int nvar = 0;
    std::int32_t nobs = 0;
    std::vector<StataType> types;         // [i - 1] for variable i
    std::vector<std::string> names;       // the same
    std::vector<std::string> formats;     // the same: display formats ("%td", "%tm", "%9.0g")
    std::vector<std::string> labelNames;  // the same: the name of its value labels, or empty
    std::vector<std::uint64_t> position;  // the same: offset of the variable's value in a row
    std::uint64_t rowWidth = 0;
    std::uint64_t dataOffset = 0;  // byte offset of observation 1
    StataLongStrings longStrings;  // tagged releases
    std::uint64_t valueLabelsOffset = 0;  // where the value labels begin (after the data or <strls>)

    const StataType& Type(int i) const { return types[static_cast<std::size_t>(i - 1)]; }
};

// Reads the header and the descriptors, sets the cursor's byte order and checks that all nobs
// rows lie within the data (for tagged releases it also reads the long strings after them).
// Counts are checked against the limits and the file's size before anything is allocated.
StataLayout ParseStataLayout(ByteCursor& in);

// The parts of ParseStataLayout for each layout, the cursor after the release's first bytes.
void ParseBinaryHeaderLayout(ByteCursor& in, StataLayout& layout);
void ParseTaggedLayout(ByteCursor& in, StataLayout& layout);
// Shared by both: the checked counts, and the row positions once the types are known.
void SetStataCounts(ByteCursor& in, StataLayout& layout, std::uint64_t nvar, std::uint64_t nvarAt, std::uint64_t nobs,
                    std::uint64_t nobsAt);
void PlaceStataRows(ByteCursor& in, StataLayout& layout);
// count fields of width bytes, each cut at its first byte 0.
void ReadStataTexts(ByteCursor& in, std::vector<std::string>& texts, int count, int width, const char* what);

// The value labels named `name`, by value; empty when the file has none of that name. Reads the
// tables from valueLabelsOffset: releases 102 to 104 in their own short form, the others as
// tables of offsets, values and texts. A damaged table raises the failure naming its offset.
std::map<std::int32_t, std::string> ReadStataValueLabels(ByteCursor& in, const StataLayout& layout,
                                                         const std::string& name);

// Value of variable i (1..nvar) in observation r (1..nobs).
StataNumber ReadStataValue(ByteCursor& in, const StataLayout& layout, std::int32_t r, int i);
// Text of string variable i in observation r: a fixed string cut at its first byte 0 (or 1), or
// a long string looked up in the data set's <strls>.
std::string ReadStataText(ByteCursor& in, const StataLayout& layout, std::int32_t r, int i);

}  // namespace serix
