// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/text_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/failure_of.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::FailureOf;
using testing::TempDir;

struct Line {
    std::string text;
    std::size_t length;
};

std::vector<Line> ReadAll(const std::string& path, std::size_t longest) {
    TextLines in(path, longest);
    std::vector<Line> lines;
    std::string line;
    while (in.Next(line)) {
        lines.push_back({line, in.LineLength()});
        EXPECT_EQ(in.LineNumber(), static_cast<int>(lines.size()));
    }
    return lines;
}

TEST(TextLines, LineEndsAndWhatIsKeptOfEachLine) {
    const struct Case {
        std::string bytes;
        std::vector<Line> lines;
    } cases[] = {
        {"a,b\r\nc\n\nlast", {{"a,b", 3}, {"c", 1}, {"", 0}, {"last", 4}}},
        {"one\n", {{"one", 3}}},
        {"", {}},
        {"\r\n", {{"", 0}}},
        {std::string("n\0l\n", 4), {{std::string("n\0l", 3), 3}}},  // bytes 0 are text like any other
        {"a\rb\n", {{"a\rb", 3}}},                                  // only a CR before the LF ends a line
        // Longer than 5: the first 6 characters and the whole length, then the next line whole.
        {"1234567890\r\nnext\n", {{"123456", 10}, {"next", 4}}},
        {"123456\r\n", {{"123456", 6}}},
        {"1234567\r\n", {{"123456", 7}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::vector<Line> got = ReadAll(dir.Write("t.txt", c.bytes), 5);
        ASSERT_EQ(got.size(), c.lines.size()) << c.bytes;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.lines[i].text) << c.bytes;
            EXPECT_EQ(got[i].length, c.lines[i].length) << c.bytes;
        }
    }
}

// A file without line breaks is read through in pieces: its one line is counted, not held.
TEST(TextLines, ALineFarLongerThanTheBufferIsCountedNotKept) {
    TempDir dir;
    const std::string path = dir.Write("long.txt", std::string(3'000'000, 'x') + "\r\nA,1/1/1990,1,1\n");
    TextLines in(path);
    std::string line;
    ASSERT_TRUE(in.Next(line));
    EXPECT_EQ(in.LineLength(), 3'000'000u);
    EXPECT_EQ(line, std::string(kMaxLineLength + 1, 'x'));
    ASSERT_TRUE(in.Next(line));
    EXPECT_EQ(line, "A,1/1/1990,1,1");
    EXPECT_FALSE(in.Next(line));
}

TEST(TextLines, FilesThatCannotBeReadAreNamedWithTheReason) {
    TempDir dir;
    EXPECT_EQ(FailureOf([&] { TextLines in(dir.File("none.txt")); }).Text(),
              "File error: cannot open " + dir.File("none.txt") + " for reading (No such file or directory)");
    TextLines in(dir.Dir());
    std::string line;
    EXPECT_EQ(FailureOf([&] { in.Next(line); }).Text(),
              "File error: cannot read " + dir.Dir() + " after line 0 (Is a directory)");
}

}  // namespace
}  // namespace serix
