// SPDX-License-Identifier: GPL-3.0-or-later
// The ZIP directory check that comes before a workbook is unpacked.
#include "input/zip_directory.h"

#include <gtest/gtest.h>

#include "input/zip_writer.h"

namespace serix {
namespace {

TEST(ZipDirectory, SumsTheDeclaredSizes) {
    const std::string zip = ZipBytes({{"a.xml", std::string(100, 'a')}, {"b/c.xml", std::string(23, 'b')}});
    EXPECT_EQ(ZipUnpackedSize(zip), 123u);
    // Bytes after the end record, as a comment would be, are looked past.
    EXPECT_EQ(ZipUnpackedSize(zip + "trailing bytes"), 123u);
    EXPECT_EQ(ZipUnpackedSize(ZipBytes({})), 0u);
}

TEST(ZipDirectory, DamagedOrUnknownArchivesHaveNoSize) {
    const std::string zip = ZipBytes({{"a.xml", "abc"}});
    EXPECT_EQ(ZipUnpackedSize("not an archive at all"), std::nullopt);
    EXPECT_EQ(ZipUnpackedSize(zip.substr(0, zip.size() - 1)), std::nullopt);
    std::string zip64 = zip;
    const std::size_t entry = zip64.find("PK\x01\x02");
    zip64.replace(entry + 24, 4, "\xff\xff\xff\xff");
    EXPECT_EQ(ZipUnpackedSize(zip64), std::nullopt);
    std::string outside = zip;
    outside.replace(outside.size() - 6, 4, "\x00\x00\x00\x7f", 4);  // the directory's offset
    EXPECT_EQ(ZipUnpackedSize(outside), std::nullopt);
    // A declared size its packed bytes cannot give: 100 MiB from 3 stored bytes, in the directory
    // or in the entry's own header, or past deflate's ratio of 1032 for a deflated entry.
    for (const std::size_t header : {zip.find("PK\x01\x02") + 24, zip.find("PK\x03\x04") + 22}) {
        std::string declared = zip;
        declared.replace(header, 4, "\x00\x00\x40\x06", 4);
        EXPECT_EQ(ZipUnpackedSize(declared), std::nullopt) << header;
    }
    std::string deflated = zip;
    deflated.replace(zip.find("PK\x01\x02") + 10, 2, "\x08\x00", 2);
    deflated.replace(zip.find("PK\x01\x02") + 24, 4, "\x00\x10\x00\x00", 4);  // 4096 from 3 bytes
    EXPECT_EQ(ZipUnpackedSize(deflated), 4096u);
    deflated.replace(zip.find("PK\x01\x02") + 24, 4, "\x00\x00\x01\x00", 4);  // 65536 from 3 bytes
    EXPECT_EQ(ZipUnpackedSize(deflated), std::nullopt);
}

// The end record counts the entries twice; the unpacking library may go by either count, so an
// archive whose counts disagree is summed over every entry its directory holds (a fuzzed workbook
// with a total count of 0 passed as 0 bytes, and the library then allocated 4 GiB for an entry).
TEST(ZipDirectory, EveryEntryOfTheDirectoryCountsWhateverTheEndRecordCounts) {
    const std::string zip = ZipBytes({{"a.xml", std::string(100, 'a')}, {"b.xml", std::string(23, 'b')}});
    const std::size_t end = zip.rfind("PK\x05\x06");
    for (std::size_t field : {8u, 10u}) {
        std::string uncounted = zip;
        uncounted.replace(end + field, 2, "\x00\x00", 2);
        EXPECT_EQ(ZipUnpackedSize(uncounted), 123u) << field;
        std::string huge = uncounted;
        huge.replace(huge.find("PK\x01\x02", huge.find("PK\x01\x02") + 1) + 20, 4, "\xff\xff\xff\xff");
        EXPECT_EQ(ZipUnpackedSize(huge), std::nullopt) << field;
    }
    // Neither count, and a directory size that ends after the first entry: the second is still
    // found by its signature, as the library finds it.
    std::string short_ = zip;
    short_.replace(end + 8, 8, std::string("\x00\x00\x00\x00\x2f\x00\x00\x00", 8));
    EXPECT_EQ(ZipUnpackedSize(short_), 123u);
    short_.replace(short_.find("PK\x01\x02", short_.find("PK\x01\x02") + 1) + 20, 4, "\xf9\xfd\xff\xff");
    EXPECT_EQ(ZipUnpackedSize(short_), std::nullopt);
}

}  // namespace
}  // namespace serix

namespace serix {
namespace {

TEST(ZipDirectory, XmlPartsMustBeWellFormed) {
    for (const char* xml : {
             "<?xml version=\"1.0\"?>\n<a x=\"1\" y='2'><b/><c>t &amp; &#65;&#x41;</c><!-- c --><![CDATA[<x>]]></a>\n",
             "\xEF\xBB\xBF<ns:a xmlns:ns=\"u\"><ns:b ns:v=\"&lt;&quot;\"/></ns:a>",
             "<a/>",
         })
        EXPECT_TRUE(IsWellFormedXml(xml)) << xml;
    for (const char* xml : {
             "", "text", "<a>", "<a></b>", "<a/><b/>", "<a x=1/>", "<a x=\"<\"/>", "<a>&#;</a>", "<a>&#x;</a>",
             "<a>&#12a;</a>", "<a>&#12345678;</a>", "<a>&nbsp;</a>", "<a>&amp</a>", "<a><!-- x</a>",
             "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "<?xml version='1.0\"?><a/>", "<?xml version=\"1.0\"/><a/>", "<a xy></a>", "<a x=\"1\"y=\"2\"/>", "<a></a>tail",
         })
        EXPECT_FALSE(IsWellFormedXml(xml)) << xml;
}

}  // namespace
}  // namespace serix

namespace serix {
namespace {

// Content known to be well formed is passed over only where the check meets it as an element's
// content; anywhere else it is read as any other text.
TEST(ZipDirectory, KnownContentIsPassedOverOnlyAsAnElementsContent) {
    const std::string head = "<a><b>", known = "<r><c>1</c></r>", tail = "</b></a>";
    const std::string xml = head + known + tail;
    const std::size_t begin = head.size(), end = head.size() + known.size();
    EXPECT_TRUE(IsWellFormedXml(xml, begin, end));
    // Faults outside the known content are found as before.
    EXPECT_FALSE(IsWellFormedXml(head + known + "</a></b>", begin, end));
    EXPECT_FALSE(IsWellFormedXml("<a><b>" + known + "</b>", begin, end));
    // Met elsewhere than as an element's content (inside a comment, an attribute value), the text
    // is read for what it is.
    const std::string inComment = "<a><!--<b>" + known + "-->" + "</a>";
    EXPECT_TRUE(IsWellFormedXml(inComment, 10, 10 + known.size()));
    const std::string inAttribute = "<a x=\"<r>\"><b/></a>";
    EXPECT_FALSE(IsWellFormedXml(inAttribute, 6, 9));
    const std::string broken = "<a><b>" + std::string("<r><c>1</r>") + tail;
    EXPECT_FALSE(IsWellFormedXml(broken, 0, 3));   // not met as content: read in full
    EXPECT_TRUE(IsWellFormedXml(broken, 6, 6 + 11));  // met as content: passed over
    // Too deep for the known content's four levels to fit under the deepest nesting allowed.
    for (const auto& [depth, passedOver] : {std::pair(995, true), std::pair(996, false)}) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += "<d>";
            close += "</d>";
        }
        EXPECT_EQ(IsWellFormedXml(open + "<x>" + close, open.size(), open.size() + 3), passedOver) << depth;
    }
}

}  // namespace
}  // namespace serix
