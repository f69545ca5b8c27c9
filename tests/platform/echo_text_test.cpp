// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/echo_text.h"

#include "platform/count_text.h"

#include <gtest/gtest.h>

namespace serix {
namespace {

TEST(EchoText, ControlBytesAreShownEscapedAndPrintableTextAsItIs) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Approve,1/15/1990,55", "Approve,1/15/1990,55"},
        {"a\tb", "a\tb"},                                   // a tab is a delimiter, not a control
        {"Zustimmung \xc3\xa4", "Zustimmung \xc3\xa4"},    // UTF-8 stays readable
        {"\x1b[2J\x1b]0;title\a", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\rover", "line\\x0dover"},
        {"\x7f\x1f", "\\x7f\\x1f"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EchoText(c.text), c.shown) << c.shown;
}

TEST(EchoText, LongTextIsCutWithANoteOfItsLength) {
    EXPECT_EQ(EchoText(std::string(200, 'x')), std::string(200, 'x'));
    EXPECT_EQ(EchoText(std::string(32767, 'x')), std::string(200, 'x') + "... (32767 characters)");
    // The cut counts the text's own characters; an escape then takes four.
    EXPECT_EQ(EchoText(std::string(3, '\x1b') + "abc", 4), "\\x1b\\x1b\\x1ba... (6 characters)");
}

// The series names a note lists are shown as messages show input: control bytes (DEL among
// them) escaped, a name longer than 200 characters cut with its length.
TEST(EchoText, ListedNamesAreEscapedAndCut) {
    const std::string longName(100089, 'q');
    EXPECT_EQ(ListText({"Approve\x1b[31m", "Trust\x7f", longName}),
              "Approve\\x1b[31m, Trust\\x7f, " + std::string(200, 'q') + "... (100089 characters)");
    EXPECT_EQ(ListText({"A", "B\a", "C"}, 2), "A, B\\x07 and 1 more");
}

}  // namespace
}  // namespace serix
