// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/zip_writer.h"

#include <zlib.h>

#include <cstdint>

namespace serix {

namespace {

// zlib's table-driven CRC-32 (the archive's own polynomial); fed in pieces that fit its uInt.
std::uint32_t Crc32(const std::string& data) {
    // With a null buffer zlib returns the starting value, which is also the result for empty data.
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
    std::size_t left = data.size();
    while (left > 0) {
        // A piece is at most 1 GiB, so 2.5 GiB goes through as 1, 1 and 0.5 GiB, each call
        // carrying on from the previous crc.
        const uInt piece = left > 0x40000000u ? 0x40000000u : static_cast<uInt>(left);
        crc = crc32(crc, bytes, piece);
        bytes += piece;
        left -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

// Writes the lowest byte first, as Le reads it: 0x04034b50 in 4 bytes becomes 50 4b 03 04. Bits
// above the given width are dropped.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

// One pass fills two buffers: out takes each local header with its data, while directory gathers
// the matching entries to be appended once all the data is in place.
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, directory;
    for (const auto& [name, data] : entries) {
        // Taken before the header is written, so that the directory entry points at the local
        // header's signature.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = Crc32(data);
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto nameLength = static_cast<std::uint32_t>(name.size());
        Put(out, 0x04034b50u, 4);  // local file header
        Put(out, 20, 2);           // version needed
        Put(out, 0, 2);            // flags
        Put(out, 0, 2);            // stored
        Put(out, 0, 2);            // time
        Put(out, 0x21, 2);         // date: 1 January 1980
        Put(out, crc, 4);
        // Packed and unpacked size are the same number because the data is stored as it is.
        Put(out, size, 4);
        Put(out, size, 4);
        Put(out, nameLength, 2);
        Put(out, 0, 2);
        out += name;
        out += data;

        Put(directory, 0x02014b50u, 4);  // central directory entry
        Put(directory, 20, 2);
        Put(directory, 20, 2);
        Put(directory, 0, 2);
        Put(directory, 0, 2);
        Put(directory, 0, 2);
        Put(directory, 0x21, 2);
        Put(directory, crc, 4);
        Put(directory, size, 4);
        Put(directory, size, 4);
        Put(directory, nameLength, 2);
        Put(directory, 0, 2);  // extra
        Put(directory, 0, 2);  // comment
        Put(directory, 0, 2);  // disk
        Put(directory, 0, 2);  // internal attributes
        Put(directory, 0, 4);  // external attributes
        Put(directory, offset, 4);
        directory += name;
    }
    // Must be read before the directory is appended. ZipEntries takes an archive only when this
    // offset plus the directory's size is where the end record begins.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    Put(out, 0x06054b50u, 4);  // end of central directory
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(directory.size()), 4);
    Put(out, directoryOffset, 4);
    // No archive comment, so the end record is the last 22 bytes and a backward search meets it at
    // its first step.
    Put(out, 0, 2);
    return out;
}

}  // namespace serix
