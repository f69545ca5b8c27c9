// SPDX-License-Identifier: GPL-3.0-or-later
// The stored-entry archive the workbook repacking writes: each entry's CRC-32, in its local header
// and its directory entry, is the one every unzipping library checks.
#include "input/zip_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace serix {
namespace {

std::uint32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

TEST(ZipWriter, EntriesCarryTheirCrc32InBothHeaders) {
    struct Case {
        std::string data;
        std::uint32_t crc;
    };
    // Check values of the archive's CRC-32 (reflected polynomial 0xEDB88320).
    const Case cases[] = {
        {"", 0x00000000u},
        {"a", 0xe8b7be43u},
        {"123456789", 0xcbf43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414fa339u},
        {std::string(100000, '\0'), 0xd411957du},
    };
    for (const Case& c : cases) {
        const std::string zip = ZipBytes({{"x.xml", c.data}});
        EXPECT_EQ(Le32(zip, 14), c.crc) << c.data.size() << " bytes";  // local header
        const std::size_t entry = zip.find("PK\x01\x02");
        ASSERT_NE(entry, std::string::npos);
        EXPECT_EQ(Le32(zip, entry + 16), c.crc) << c.data.size() << " bytes";  // directory entry
    }
}

}  // namespace
}  // namespace serix
