// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ZIP archive's fixed layout, as both the directory check and the entry reader read it.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace serix::zip_layout {

// The little-endian number of `width` bytes at `at`.
inline std::uint32_t Le(std::string_view b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

inline constexpr std::size_t kEndRecord = 22;    // end of central directory, without its comment
inline constexpr std::size_t kEntryHeader = 46;  // central directory entry, without its name and fields
inline constexpr std::size_t kLocalHeader = 30;  // local file header, without its name and field

}  // namespace serix::zip_layout
