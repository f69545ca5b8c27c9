// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/stata_values.h"

#include <bit>
#include <cmath>

namespace serix {

namespace {

// Turns stored type codes into types and raw bytes into numbers with a missing flag, and cuts text
// fields to their content. Both header encodings pick their numeric type from this array by
// position, so its order, byte to double, must stay in step with the index arithmetic below.
constexpr StataType kNumericTypes[] = {
    {StataKind::Byte, 1}, {StataKind::Int, 2}, {StataKind::Long, 4}, {StataKind::Float, 4}, {StataKind::Double, 8}};

StataType StringOf(int width) { return {StataKind::Str, width}; }

}  // namespace

StataType BinaryHeaderType(int entry, bool characterTypes) {
    if (characterTypes) {
        switch (entry) {
            case 'b': return kNumericTypes[0];
            case 'i': return kNumericTypes[1];
            case 'l': return kNumericTypes[2];
            case 'f': return kNumericTypes[3];
            case 'd': return kNumericTypes[4];
            default: return StringOf(entry > 127 ? entry - 127 : 0);
        }
    }
    // Code 251 picks index 0, a byte, and 255 index 4, a double; 244 is a string of 244 bytes.
    if (entry >= 251 && entry <= 255) return kNumericTypes[entry - 251];
    return StringOf(entry);
}

std::optional<StataType> TaggedType(int code) {
    if (code >= 1 && code <= 2045) return StringOf(code);
    if (code == 32768) return StataType{StataKind::StrL, 8};
    // These codes run against the array's order: 65530 is index 0, a byte, and 65526 index 4, a
    // double.
    if (code >= 65526 && code <= 65530) return kNumericTypes[65530 - code];
    return std::nullopt;
}

StataNumber ReadStataNumber(ByteCursor& in, StataType t, bool manyMissing, const char* what) {
    StataNumber v;
    v.kind = t.kind;
    switch (t.kind) {
        case StataKind::Byte:
            v.whole = static_cast<std::int32_t>(in.Signed(1, what));
            // With many codes, bytes 101 to 127 are missing; with one, 101 is an ordinary value
            // and only 127 is missing.
            v.missing = v.whole >= (manyMissing ? 101 : 127);
            break;
        case StataKind::Int:
            v.whole = static_cast<std::int32_t>(in.Signed(2, what));
            v.missing = v.whole >= (manyMissing ? 32741 : 32767);
            break;
        case StataKind::Long:
            v.whole = static_cast<std::int32_t>(in.Signed(4, what));
            v.missing = v.whole >= (manyMissing ? 2147483621 : 2147483647);
            break;
        case StataKind::Float: {
            // The missing codes are the positive bit patterns from 2^127 upwards (infinity and
            // positive NaNs among them), in every release.
            const auto bits = static_cast<std::int32_t>(in.Unsigned(4, what));
            v.single = std::bit_cast<float>(bits);
            // The bits are compared as a signed number, so patterns with the sign bit set fall
            // below the limit and negative values stay readings. A NaN with that bit set is caught
            // by the second test.
            v.missing = bits >= 0x7f000000 || std::isnan(v.single);
            break;
        }
        case StataKind::Double: {
            const auto bits = static_cast<std::int64_t>(in.Unsigned(8, what));
            v.real = std::bit_cast<double>(bits);
            // The limit is the bit pattern of 2^1023, with the same signed comparison as for a
            // float.
            v.missing = bits >= 0x7fe0000000000000 || std::isnan(v.real);
            break;
        }
        // A string type reads nothing and leaves the cursor where it was.
        default: break;
    }
    return v;
}

std::string CutStataText(std::string_view field) {
    std::size_t end = field.find('\0');
    // Byte 1 matters only where there is no byte 0: "ab", 1, "c", 0 keeps the byte 1 here, while
    // CutStataName stops at "ab".
    if (end == std::string_view::npos) end = field.find('\1');
    return std::string(field.substr(0, end));
}

std::string CutStataName(std::string_view field) {
    // The length 2 is needed because the set begins with a byte 0, which would otherwise end it as
    // an empty string.
    return std::string(field.substr(0, field.find_first_of(std::string_view("\0\1", 2))));
}

std::pair<std::uint64_t, std::uint64_t> SplitLongStringReference(std::uint64_t bits, int variableBits) {
    // With 16 variable bits, 0x30002 splits into v = 2 and o = 3. variableBits must stay below 64
    // for the shift to be defined.
    const std::uint64_t mask = (std::uint64_t{1} << variableBits) - 1;
    return {bits & mask, bits >> variableBits};
}

}  // namespace serix
