// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/thread_pool.h"

namespace serix {
namespace {

// A task long enough that the calling thread sees each finish while others still wait.
void Work() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

TEST(ThreadPool, RunsEveryIndexOnceAndReportsEachFinish) {
    for (int threads : {1, 3, 8}) {
        ThreadPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        // The counters start at zero and are atomic because several workers may write to them at
        // once.
        std::vector<std::atomic<int>> runs(100);
        // A plain vector, so the finish callback must not run on two threads at the same time.
        std::vector<int> reported;
        const bool completed = pool.ForEach(
            100, [&](int i) { runs[static_cast<std::size_t>(i)]++; },
            [&](int finished) {
                reported.push_back(finished);
                return true;
            });
        EXPECT_TRUE(completed);
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads;
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), 100);
        // Reports may skip counts when several tasks finish together, but they must rise and end
        // at 100.
        for (std::size_t k = 1; k < reported.size(); ++k) EXPECT_GT(reported[k], reported[k - 1]);
    }
}

TEST(ThreadPool, ServesOneForEachAfterAnother) {
    ThreadPool pool(4);
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> sum{0};
        // The indices 0 to 9 add up to 45; a null callback means that no progress is reported.
        EXPECT_TRUE(pool.ForEach(10, [&](int i) { sum += i; }, nullptr));
        EXPECT_EQ(sum.load(), 45);
    }
    // With no tasks the call still counts as completed, and the body must not run.
    EXPECT_TRUE(pool.ForEach(0, [](int) { FAIL(); }, nullptr));
}

TEST(ThreadPool, ACancelStartsNoFurtherTask) {
    ThreadPool pool(2);
    std::atomic<int> started{0};
    const bool completed = pool.ForEach(
        1000,
        [&](int) {
            ++started;
            Work();
        },
        [](int) { return false; });
    EXPECT_FALSE(completed);
    // Tasks already running when the callback returns false may still finish, so the bound is
    // loose, yet far below 1000.
    EXPECT_LT(started.load(), 100);
}

TEST(ThreadPool, ATaskFailureStopsTheRestAndIsRethrown) {
    ThreadPool pool(3);
    std::atomic<int> started{0};
    // The exception arises inside a task and must surface from ForEach in the calling thread,
    // where EXPECT_THROW can see it.
    EXPECT_THROW(pool.ForEach(
                     1000,
                     [&](int i) {
                         ++started;
                         Work();
                         if (i == 5) throw std::runtime_error("task 5");
                     },
                     nullptr),
                 std::runtime_error);
    EXPECT_LT(started.load(), 100);
    // The pool stays usable.
    std::atomic<int> after{0};
    // The stored failure must not carry over: a new ForEach runs all four tasks and reports
    // completion.
    EXPECT_TRUE(pool.ForEach(4, [&](int) { ++after; }, nullptr));
    EXPECT_EQ(after.load(), 4);
}

}  // namespace
}  // namespace serix
