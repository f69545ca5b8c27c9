// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "estimate/smooth_latent.h"
#include "estimate/state_space_pass.h"

namespace serix {
namespace {

// A state whose forward column holds `column` and whose periods are read by `counts` series, as
// the reading index tells the smoother.
void SetColumn(RunState& st, const std::vector<float>& column, const std::vector<int>& counts) {
    const int np = static_cast<int>(column.size());
    st.Settings.NumPeriods = np;
    st.Settings.StateSpaceSmoothing = true;
    st.Settings.CurrentDimension = 1;
    st.Est.Iteration = 1;
    st.Est.LatentColumn = 1;
    st.Est.Latent.Redim(3, np);
    ReadingIndex& ix = st.Est.Index;
    ix.PeriodStart.Redim(np + 1);
    ix.PeriodStart(1) = 1;
    for (int t = 1; t <= np; ++t) {
        st.Est.Latent(1, t) = column[static_cast<std::size_t>(t - 1)];
        ix.PeriodStart(t + 1) = ix.PeriodStart(t) + counts[static_cast<std::size_t>(t - 1)];
    }
}

std::vector<float> Column(const RunState& st) {
    std::vector<float> v;
    for (int t = 1; t <= st.Settings.NumPeriods; ++t) v.push_back(st.Est.Latent(1, t));
    return v;
}

int NotesOfKind(const RunState& st, NoteKind kind) {
    int k = 0;
    for (const Note& n : st.Notes) k += n.Kind == kind ? 1 : 0;
    return k;
}

TEST(StateSpacePass, ColumnsThatCannotBeFittedAreLeftAsTheyAreWithOneNote) {
    struct Case {
        const char* name;
        std::vector<float> column;
        std::vector<int> counts;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"flat", {100, 100, 100, 100, 100}, {2, 1, 3, 1, 2}, "the same value in every period read"},
        {"two periods read", {100, 96, 96, 108, 108}, {2, 0, 0, 1, 0}, "fewer than 3 periods read"},
        {"two periods in all", {100, 93}, {4, 2}, "fewer than 3 periods read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunState st;
        SetColumn(st, c.column, c.counts);
        float rate = 0.0f;
        SmoothStateSpacePass(st, rate);
        EXPECT_EQ(Column(st), c.column);
        EXPECT_EQ(rate, 1.0f);
        EXPECT_EQ(st.Est.SmoothingF.Model, "none");
        ASSERT_EQ(NotesOfKind(st, NoteKind::StateSpaceUnchanged), 1);
        EXPECT_NE(st.Notes.back().Text.find(c.says), std::string::npos) << st.Notes.back().Text;
        EXPECT_NE(st.Notes.back().Text.find("The forward pass of dimension 1"), std::string::npos);
        // The next iteration finds the same: no second note.
        st.Est.Iteration = 2;
        SmoothStateSpacePass(st, rate);
        EXPECT_EQ(NotesOfKind(st, NoteKind::StateSpaceUnchanged), 1);
    }
}

TEST(StateSpacePass, AFittedColumnIsSmoothedAndItsModelRecorded) {
    RunState st;
    const std::vector<float> column = {100, 112, 91, 108, 95, 104, 99, 110, 90, 103};
    SetColumn(st, column, {3, 1, 2, 1, 4, 1, 2, 0, 1, 3});
    float rate = 0.0f;
    // The first forward pass has no noise scale from a pair of passes yet: it gets the exponential
    // smoothing, without a note (to the tolerance of that search, whose random trials draw from the
    // run's generator).
    RunState exponential;
    SetColumn(exponential, column, {3, 1, 2, 1, 4, 1, 2, 0, 1, 3});
    float exponentialRate = 0.0f;
    SmoothLatent(exponential, exponentialRate);
    SmoothStateSpacePass(st, rate);
    EXPECT_NE(Column(exponential), column);
    const std::vector<float> expected = Column(exponential);
    const std::vector<float> found = Column(st);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t t = 0; t < found.size(); ++t) EXPECT_NEAR(found[t], expected[t], 1e-3) << t;
    EXPECT_NEAR(rate, exponentialRate, 1e-4);
    EXPECT_EQ(st.Est.SmoothingF.Model, "exponential");
    EXPECT_TRUE(st.Notes.empty());
    SetColumn(st, column, {3, 1, 2, 1, 4, 1, 2, 0, 1, 3});
    st.Est.Iteration = 2;
    SmoothStateSpacePass(st, rate);
    const std::vector<float> smoothed = Column(st);
    EXPECT_NE(smoothed, column);
    // Smoothing pulls a zigzag in: the smoothed column's range is narrower.
    const auto [lo, hi] = std::minmax_element(smoothed.begin(), smoothed.end());
    EXPECT_LT(*hi - *lo, 112.0f - 90.0f);
    EXPECT_TRUE(st.Est.SmoothingF.Model == "local level" || st.Est.SmoothingF.Model == "AR(1)");
    EXPECT_EQ(rate, st.Est.SmoothingF.Phi);
    EXPECT_GT(st.Est.SmoothingF.Ratio, 0.0);
    EXPECT_TRUE(st.Notes.empty());
}

}  // namespace
}  // namespace serix
