// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/record_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace serix {
namespace {

std::vector<std::string> All(const RecordNames& names) {
    std::vector<std::string> all;
    for (int i = 1; i <= names.Size(); ++i) all.push_back(names(i));
    return all;
}

TEST(RecordNames, EachDistinctNameIsHeldOnce) {
    RecordNames names;
    names.Redim(5);
    names.Set(1, "b");
    names.Set(2, "a");
    names.Set(3, "b");
    names.Set(5, "a");
    EXPECT_EQ(All(names), (std::vector<std::string>{"b", "a", "b", "", "a"}));
    EXPECT_EQ(names.NameCount(), 3);  // "", "b", "a"
    EXPECT_EQ(names.NumberAt(1), names.NumberAt(3));
    EXPECT_NE(names.NumberAt(1), names.NumberAt(2));

    names.Copy(4, 1);
    names.Swap(1, 2);
    EXPECT_EQ(All(names), (std::vector<std::string>{"a", "b", "b", "b", "a"}));
    names.Resize(2);
    EXPECT_EQ(All(names), (std::vector<std::string>{"a", "b"}));

    // Redimensioning starts again from no names.
    names.Redim(1);
    EXPECT_EQ(names.NameCount(), 1);
    EXPECT_EQ(names(1), "");
}

// A copy and a table whose lookup was dropped both go on finding the names they hold, however
// many names are added after (the lookup views names that must not move).
TEST(RecordNames, CopiesAndShrunkTablesFindTheirNames) {
    RecordNames names;
    names.Redim(1000);
    for (int i = 1; i <= 1000; ++i) names.Set(i, "item" + std::to_string(i % 300));
    RecordNames copy = names;
    names.Redim(0);
    copy.ShrinkToFit();
    for (int i = 1; i <= 1000; ++i) copy.Set(i, "item" + std::to_string((i + 7) % 300));
    copy.Set(1, "new");
    EXPECT_EQ(copy.NameCount(), 302);
    for (int i = 2; i <= 1000; ++i) EXPECT_EQ(copy(i), "item" + std::to_string((i + 7) % 300));
    EXPECT_EQ(copy(1), "new");

    RecordNames assigned;
    assigned = copy;
    copy.Set(2, "other");
    assigned.Set(3, "item0");
    EXPECT_EQ(assigned.NameCount(), 302);
    EXPECT_EQ(assigned(2), "item9");
    EXPECT_EQ(assigned.NumberAt(3), assigned.NumberAt(293));
}

// Names made equal by the cut become one name, so that their records share a number.
TEST(RecordNames, CutMergesNamesMadeEqual) {
    RecordNames names;
    names.Redim(4);
    names.Set(1, "x\x01one");
    names.Set(2, "y");
    names.Set(3, "x\x01two");
    names.Set(4, "x");
    names.CutAt('\x01');
    EXPECT_EQ(All(names), (std::vector<std::string>{"x", "y", "x", "x"}));
    EXPECT_EQ(names.NumberAt(1), names.NumberAt(3));
    EXPECT_EQ(names.NumberAt(1), names.NumberAt(4));
    names.Set(2, "x");
    EXPECT_EQ(names.NumberAt(2), names.NumberAt(1));
}

}  // namespace
}  // namespace serix
