// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typed values of a Stata data set: the variable types, their widths in a data row, the
// missing-value codes, and reading one value.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "input/byte_cursor.h"

namespace serix {

enum class StataKind { Byte, Int, Long, Float, Double, Str, StrL };

struct StataType {
    StataKind kind = StataKind::Str;
    int width = 0;  // bytes the value takes in a data row

    bool IsNumeric() const { return kind != StataKind::Str && kind != StataKind::StrL; }
};

// The one-byte type entry of releases 102 to 115: characters "b", "i", "l", "f", "d" (up to
// release 110) or codes 251 to 255 (from 111); every other entry is a string, of entry - 127
// bytes (0 below 128) in the character encoding and of entry bytes in the other.
StataType BinaryHeaderType(int entry, bool characterTypes);

// The two-byte type code of releases 117 to 119; nothing for a code the format does not define.
std::optional<StataType> TaggedType(int code);

// One numeric value as stored; `whole` holds "b", "i" and "l", `single` "f", `real` "d".
struct StataNumber {
    StataKind kind = StataKind::Double;
    bool missing = false;
    std::int32_t whole = 0;
    float single = 0.0f;
    double real = 0.0;
};

// Reads a value of numeric type t at the cursor. `manyMissing`: the release has the 27 missing
// codes (113 and later) instead of one per type. Bytes are signed. A float or double that is not
// a number counts as missing too.
StataNumber ReadStataNumber(ByteCursor& in, StataType t, bool manyMissing, const char* what);

// The long strings of a tagged data set by (variable, observation) reference.
using StataLongStrings = std::map<std::pair<std::uint64_t, std::uint64_t>, std::string_view>;

// A text field cut at its first byte 0; without one, before its first byte 1; else whole.
std::string CutStataText(std::string_view field);
// A variable name of releases 102 to 115: cut at its first byte 0 or 1, whichever comes first.
std::string CutStataName(std::string_view field);

// The (v, o) of a strL value's 8-byte reference, read as one number in the file's byte order:
// v is its low `variableBits` bits (the first bytes when low byte first), o the rest.
std::pair<std::uint64_t, std::uint64_t> SplitLongStringReference(std::uint64_t bits, int variableBits);

}  // namespace serix
