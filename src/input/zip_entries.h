// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries of a workbook's ZIP archive unpacked straight into their own strings, for the
// common form (stored or deflated, unencrypted, the local header agreeing with the directory);
// whatever this reading does not take is left to the spreadsheet library's archive reader.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace serix {

class ZipEntries {
public:
    // The archive's bytes are kept by reference and must outlive this.
    explicit ZipEntries(std::string_view archive);

    // The unpacked bytes of the entry named `name`; nullopt when the name is not found exactly
    // once in the directory, or the entry is not in the common form, does not unpack to just the
    // size that its headers declare, is empty, or ends with a byte 0 (which the caller could not
    // tell from the byte 0 that the library's reader adds).
    std::optional<std::string> Unpack(std::string_view name) const;

private:
    struct Entry {
        std::uint32_t method = 0, packed = 0, unpacked = 0;
        std::size_t data = 0;  // where the packed bytes begin
        bool plain = false;    // in the common form, its name found once
    };
    std::string_view bytes_;
    std::map<std::string_view, Entry> entries_;
};

}  // namespace serix
