// SPDX-License-Identifier: GPL-3.0-or-later
// The common entries of a workbook's archive unpacked straight into strings; any other entry is
// left to the library's archive reader (nullopt here).
#include "input/zip_entries.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "input/zip_writer.h"

namespace serix {
namespace {

// Compresses the data into the bare deflate stream that a zip entry holds. The negative window
// bits leave out zlib's own header and checksum, which have no place in an entry.
std::string RawDeflated(const std::string& data) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest size the stream can reach, so the single Z_FINISH call has
    // room to end with Z_STREAM_END. The string is then cut to the bytes really written.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Appends the lowest bytes of v, low byte first, as zip fields are stored: 0x04034b50 over 4 bytes
// becomes 50 4b 03 04, the "PK\x03\x04" that opens a local header.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

struct Entry {
    std::string name;
    std::string data;           // unpacked
    std::uint32_t flags = 0;
    std::int64_t declared = -1;  // the unpacked size the headers give; -1: the data's
    bool cutShort = false;       // the packed bytes lose their last half
};

// An archive of deflated entries, the directory in entry order.
std::string DeflatedZip(const std::vector<Entry>& entries) {
    std::string out, directory;
    for (const Entry& e : entries) {
        std::string packed = RawDeflated(e.data);
        if (e.cutShort) packed.resize(packed.size() / 2);
        // Taken before the local header is appended, so it is the position that the directory
        // entry has to point back to.
        const auto offset = static_cast<std::uint32_t>(out.size());
        // The checksum is that of the whole unpacked data, even where the packed bytes are cut
        // short.
        const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                          static_cast<uInt>(e.data.size())));
        const auto size = static_cast<std::uint32_t>(e.declared < 0 ? e.data.size() : e.declared);
        // Writes either header of an entry, since the middle fields are the same. The directory's
        // has one more version field in front and five more fields before the name, the last being
        // the local header's offset.
        auto header = [&](std::string& to, bool central) {
            Put(to, central ? 0x02014b50u : 0x04034b50u, 4);
            if (central) Put(to, 20, 2);
            Put(to, 20, 2);
            Put(to, e.flags, 2);
            Put(to, 8, 2);  // deflated
            Put(to, 0, 2);
            Put(to, 0x21, 2);
            Put(to, crc, 4);
            // The size after any cut, so the headers agree with the bytes present and only the
            // deflate stream itself is incomplete.
            Put(to, static_cast<std::uint32_t>(packed.size()), 4);
            Put(to, size, 4);
            Put(to, static_cast<std::uint32_t>(e.name.size()), 2);
            Put(to, 0, 2);
            if (central) {
                Put(to, 0, 2);
                Put(to, 0, 2);
                Put(to, 0, 2);
                Put(to, 0, 4);
                Put(to, offset, 4);
            }
            to += e.name;
        };
        header(out, false);
        out += packed;
        header(directory, true);
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    // The end record takes 22 bytes, with the entry count at offsets 8 and 10 and a comment length
    // of 0 last. The test that patches a count by its distance from the archive's end relies on
    // this.
    Put(out, 0x06054b50u, 4);
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(directory.size()), 4);
    Put(out, directoryOffset, 4);
    Put(out, 0, 2);
    return out;
}

TEST(ZipEntries, StoredAndDeflatedEntriesAreUnpacked) {
    // Each row has at least 30 bytes, so the part passes 600,000 bytes, and its repetition packs
    // it far smaller than its unpacked size.
    std::string sheet;
    for (int i = 0; i < 20000; ++i) sheet += "<row r=\"" + std::to_string(i + 1) + "\"><c><v>" + std::to_string(i * 7) + "</v></c></row>";
    const std::string deflated = DeflatedZip({{"xl/worksheets/sheet1.xml", sheet}, {"a.xml", "<a/>"}});
    const ZipEntries fromDeflated(deflated);
    EXPECT_EQ(fromDeflated.Unpack("xl/worksheets/sheet1.xml"), sheet);
    EXPECT_EQ(fromDeflated.Unpack("a.xml"), "<a/>");
    EXPECT_EQ(fromDeflated.Unpack("b.xml"), std::nullopt);

    const std::string stored = ZipBytes({{"x.xml", "<x>1</x>"}, {"y/z.rels", sheet}});
    const ZipEntries fromStored(stored);
    EXPECT_EQ(fromStored.Unpack("x.xml"), "<x>1</x>");
    EXPECT_EQ(fromStored.Unpack("y/z.rels"), sheet);
}

TEST(ZipEntries, OtherEntriesAreLeftToTheLibrary) {
    const std::string text = "<a>some text of the part</a>";
    // Each entry but the last has one reason to be refused. The text has 28 bytes, so longer.xml
    // declares 29 and shorter.xml 27. The first two differ from fine.xml only in name and flag
    // bits: their bytes are neither encrypted nor followed by a descriptor. A repeated name is
    // refused even though both copies hold the same text. That fine.xml still unpacks shows that
    // the others do not spoil the archive.
    const std::string zip = DeflatedZip({
        {"encrypted.xml", text, 0x1},
        {"descriptor.xml", text, 0x8},
        {"longer.xml", text, 0, static_cast<std::int64_t>(text.size()) + 1},
        {"shorter.xml", text, 0, static_cast<std::int64_t>(text.size()) - 1},
        {"cut.xml", text, 0, -1, true},
        {"empty.xml", ""},
        {"zero.bin", text + std::string(1, '\0')},
        {"twice.xml", text},
        {"twice.xml", text},
        {"fine.xml", text},
    });
    const ZipEntries entries(zip);
    for (const char* name : {"encrypted.xml", "descriptor.xml", "longer.xml", "shorter.xml", "cut.xml", "empty.xml",
                             "zero.bin", "twice.xml"})
        EXPECT_EQ(entries.Unpack(name), std::nullopt) << name;
    EXPECT_EQ(entries.Unpack("fine.xml"), text);

    // A directory that the end record does not describe exactly is not read at all.
    std::string miscounted = zip;
    // Fourteen bytes before the end is offset 8 of the 22-byte end record, the low byte of the
    // first count. It drops from 10 to 3 while the total at offset 10 stays 10.
    miscounted[miscounted.size() - 14] = 3;  // the entries on this disk
    EXPECT_EQ(ZipEntries(miscounted).Unpack("fine.xml"), std::nullopt);
    EXPECT_EQ(ZipEntries("not an archive").Unpack("fine.xml"), std::nullopt);
    // A local header that names another entry.
    std::string renamed = zip;
    // Local headers come before the directory, so the first match is the local name; the directory
    // still says fine.xml.
    const std::size_t local = renamed.find("fine.xml");
    renamed[local] = 'F';
    EXPECT_EQ(ZipEntries(renamed).Unpack("fine.xml"), std::nullopt);
}

}  // namespace
}  // namespace serix
