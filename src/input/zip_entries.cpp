// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/zip_entries.h"

#include <zlib.h>

#include <cstdint>

#include "input/zip_layout.h"
#include "platform/huge_pages.h"

namespace serix {

namespace {

using namespace zip_layout;

// Raw deflate data of `packed` bytes into exactly `size` bytes, or nothing.
std::optional<std::string> Inflated(const unsigned char* packed, std::size_t packedSize, std::size_t size) {
    z_stream z{};
    // Negative window bits make zlib expect raw deflate data with no zlib header or trailer, the
    // form in which a ZIP entry holds it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    std::string out;
    // The memory is reserved first so that the advice is given before resize writes zeros through
    // it; resize then stays within that capacity and the address advised remains the one used.
    out.reserve(size);
    AdviseHugePages(out.data(), size);
    out.resize(size);
    z.next_in = const_cast<unsigned char*>(packed);
    z.avail_in = static_cast<uInt>(packedSize);
    z.next_out = reinterpret_cast<unsigned char*>(out.data());
    z.avail_out = static_cast<uInt>(size);
    // One call must finish the stream. Data that would give more than size bytes does not reach
    // Z_STREAM_END, and data that gives fewer leaves total_out short, so both are refused.
    const int status = inflate(&z, Z_FINISH);
    const bool whole = status == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace

// Every early return leaves entries_ empty, and Unpack then answers nullopt for any name.
ZipEntries::ZipEntries(std::string_view b) : bytes_(b) {
    if (b.size() < kEndRecord) return;
    std::size_t end = b.size() - kEndRecord;
    const std::size_t lowest = end > 65535 ? end - 65535 : 0;
    while (Le(b, end, 4) != 0x06054b50u) {
        if (end == lowest) return;
        --end;
    }
    // Only a directory that every way of reading it agrees on: one count, its entries filling
    // just the size it declares.
    const std::uint32_t count = Le(b, end + 10, 2);
    const std::uint32_t size = Le(b, end + 12, 4);
    const std::uint32_t offset = Le(b, end + 16, 4);
    // The sum is taken in 64 bits so it cannot wrap. With offset 500 and size 100, the end record
    // must begin at 600.
    if (Le(b, end + 4, 4) != 0 || Le(b, end + 8, 2) != count || std::uint64_t{offset} + size != end) return;
    // Filled aside and moved into entries_ only after the last entry passes, so a directory that
    // fails midway yields no entries at all.
    std::map<std::string_view, Entry> found;
    std::size_t at = offset;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + kEntryHeader > end || Le(b, at, 4) != 0x02014b50u) return;
        const std::size_t nameLength = Le(b, at + 28, 2);
        const std::size_t next = at + kEntryHeader + nameLength + Le(b, at + 30, 2) + Le(b, at + 32, 2);
        if (next > end) return;
        const std::string_view name = b.substr(at + kEntryHeader, nameLength);
        Entry e;
        const std::uint32_t flags = Le(b, at + 8, 2);
        e.method = Le(b, at + 10, 2);
        const std::uint32_t crc = Le(b, at + 16, 4);
        e.packed = Le(b, at + 20, 4);
        e.unpacked = Le(b, at + 24, 4);
        const std::size_t local = Le(b, at + 42, 4);
        // Not encrypted, no trailing descriptor, stored or deflated, and the local header naming
        // the same entry with the same sizes.
        e.plain = (flags & 0x9u) == 0 && (e.method == 0 || e.method == 8) && e.unpacked > 0 &&
                  (e.method != 0 || e.packed == e.unpacked) && local + kLocalHeader <= offset &&
                  Le(b, local, 4) == 0x04034b50u && Le(b, local + 6, 2) == flags && Le(b, local + 8, 2) == e.method &&
                  Le(b, local + 14, 4) == crc && Le(b, local + 18, 4) == e.packed && Le(b, local + 22, 4) == e.unpacked;
        // The data's start comes from the local header's own name and extra lengths: a header at 0
        // with a 5-byte name and no extra field gives 35. The subtraction below cannot wrap
        // because e.data <= offset is tested before it.
        if (e.plain) {
            const std::size_t localName = Le(b, local + 26, 2);
            e.data = local + kLocalHeader + localName + Le(b, local + 28, 2);
            e.plain = local + kLocalHeader + localName <= offset && b.substr(local + kLocalHeader, localName) == name &&
                      e.data <= offset && e.packed <= offset - e.data;
        }
        // emplace keeps the first entry of a name; a repeat only clears its plain flag, so Unpack
        // gives out neither.
        const auto [slot, first] = found.emplace(name, e);
        if (!first) slot->second.plain = false;
        at = next;
    }
    entries_ = std::move(found);
}

std::optional<std::string> ZipEntries::Unpack(std::string_view name) const {
    const auto found = entries_.find(name);
    if (found == entries_.end() || !found->second.plain) return std::nullopt;
    const Entry& e = found->second;
    std::optional<std::string> out;
    if (e.method == 0)
        out = std::string(bytes_.substr(e.data, e.packed));
    else
        out = Inflated(reinterpret_cast<const unsigned char*>(bytes_.data() + e.data), e.packed, e.unpacked);
    // back() needs a non-empty string, which holds because a plain entry has unpacked > 0 and a
    // stored one has packed equal to it.
    if (!out || out->back() == '\0') return std::nullopt;
    return out;
}

}  // namespace serix
