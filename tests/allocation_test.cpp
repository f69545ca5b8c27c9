/*
 * Checks that WithMemory turns a std::bad_alloc from its callback into a Failure naming the
 * purpose and the size, and otherwise lets the callback's work stand.
 */
#include "platform/allocation.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/failure_of.h"

namespace serix {
namespace {

TEST(WithMemory, AnAllocationFailureBecomesAMessageNamingWhatNeededTheMemory) {
    const Failure f = testing::FailureOf(
        [] { WithMemory("the table of 32767 series by 32767 periods", 4295098368u, [] { throw std::bad_alloc(); }); });
    EXPECT_EQ(f.Title(), "Serix");
    // 4295098368 / 1048576 is 4096.125, so the 4097 MB is rounded up.
    EXPECT_EQ(f.Text(), "Out of memory: the table of 32767 series by 32767 periods needs 4295098368 bytes (about "
                        "4097 MB), more than the system could give.");

    std::vector<int> made;
    WithMemory("a small table", 40, [&] { made.resize(10); });
    EXPECT_EQ(made.size(), 10u);
}

}  // namespace
}  // namespace serix
