// SPDX-License-Identifier: GPL-3.0-or-later
// The progress chart's geometry and drawing order, over a canvas that records the primitives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "estimate/progress_chart.h"
#include "platform/failure.h"
#include "setup/options_panel.h"
#include "setup/startup.h"
#include "support/prep_settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;

struct Drawn {
    std::string kind;  // "clear", "retained", "line", "rect", "circle"
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int colour = 0;
    ChartLineStyle style = ChartLineStyle::Solid;
};

class RecordingCanvas : public ChartCanvas {
public:
    std::vector<Drawn> drawn;
    int countLeft = -1, statusLeft = -1, statusTop = -1, statusWidth = -1;
    bool cancelEnabled = false;

    void Clear() override { drawn.push_back({"clear"}); }
    void SetRetained(bool on) override { drawn.push_back({"retained", on ? 1 : 0}); }
    void Line(int x1, int y1, int x2, int y2, int colour, ChartLineStyle style) override {
        drawn.push_back({"line", x1, y1, x2, y2, colour, style});
    }
    void Rectangle(int x1, int y1, int x2, int y2, int colour) override {
        drawn.push_back({"rect", x1, y1, x2, y2, colour});
    }
    void Circle(int x, int y, int radius) override { drawn.push_back({"circle", x, y, radius}); }
    void MoveCountLabel(int left) override { countLeft = left; }
    void MoveStatusLabel(int left, int top, int width) override {
        statusLeft = left, statusTop = top, statusWidth = width;
    }
    void EnableCancel() override { cancelEnabled = true; }

    std::vector<Drawn> Of(const std::string& kind) const {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn)
            if (d.kind == kind) out.push_back(d);
        return out;
    }
    // Tick marks: the vertical lines that reach below the frame.
    std::vector<int> TickXs() const {
        std::vector<int> xs;
        for (const Drawn& d : Of("line"))
            if (d.x1 == d.x2 && d.y1 > d.y2) xs.push_back(d.x1);
        return xs;
    }
    void Forget() { drawn.clear(); }
};

// One chart's state, dialogs and canvas.
struct ChartRig {
    ChartRig() { st.UI = &ui; }

    void Use(const RunSettings& s) {
        st.Settings = s;
        st.Est.Latent.Redim(3, s.NumPeriods);
        st.Est.DyadsPerPeriod.Redim(s.NumPeriods);
        for (int t = 1; t <= s.NumPeriods; ++t) st.Est.DyadsPerPeriod(t) = 1;
    }
    void Pass(int col, const std::vector<float>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) st.Est.Latent(col, static_cast<int>(i) + 1) = values[i];
        st.Est.LatentColumn = col;
        PlotLatentPass(st, canvas, ui);
    }

    RunState st;
    ScriptedDialogs ui;
    RecordingCanvas canvas;
};

class Chart : public ::testing::Test, protected ChartRig {};

// A first forward pass between 96 and 102: half range 3.5 x 4, so the frame's height spans 86
// to 114; ten periods put period 10 at 144 + 10 x 7631 / 11.
TEST_F(Chart, FirstPassFixesTheRangeAndTheFrame) {
    Use(testing::YearlySettings(1990, 1999));
    Pass(1, {100, 98, 96, 99, 101, 102, 100, 97, 99, 100});

    EXPECT_FLOAT_EQ(st.Chart.ChartHalfRange, 14.0f);
    EXPECT_EQ(ChartValueY(st.Chart, 114.0f), 144);
    EXPECT_EQ(ChartValueY(st.Chart, 86.0f), 5616);
    EXPECT_EQ(ChartPeriodX(st.Chart, 10), 7081);

    ASSERT_GE(canvas.drawn.size(), 3u);
    EXPECT_EQ(canvas.drawn[0].kind, "retained");
    EXPECT_EQ(canvas.drawn[0].x1, 0);
    EXPECT_EQ(canvas.drawn[1].kind, "clear");
    const auto rects = canvas.Of("rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(std::vector<int>({rects[0].x1, rects[0].y1, rects[0].x2, rects[0].y2, rects[0].colour}),
              std::vector<int>({144, 144, 7775, 5615, 0}));
    const Drawn mid = canvas.Of("line")[0];
    EXPECT_EQ(std::vector<int>({mid.x1, mid.y1, mid.x2, mid.y2}), std::vector<int>({144, 2880, 7775, 2880}));
    EXPECT_EQ(canvas.countLeft, 8208);
    EXPECT_EQ(std::vector<int>({canvas.statusLeft, canvas.statusTop, canvas.statusWidth}),
              std::vector<int>({144, 6336, 7920}));
    EXPECT_TRUE(canvas.cancelEnabled);

    // A later, wider pass keeps the range.
    Pass(1, {100, 80, 120, 100, 100, 100, 100, 100, 100, 100});
    EXPECT_FLOAT_EQ(st.Chart.ChartHalfRange, 14.0f);
}

TEST(ChartTicks, FallOnTheFirstPeriodOfEveryIntervalYear) {
    struct Case {
        const char* name;
        RunSettings settings;
        std::vector<int> tickPeriods;
    };
    const Case cases[] = {
        {"5 years, every year", testing::YearlySettings(1990, 1994), {1, 2, 3, 4, 5}},
        {"12 years, every 4", testing::YearlySettings(1979, 1990), {2, 6, 10}},  // 80, 84, 88
        // 19 / 2 rounds to 10, so the interval doubles once more: 80, 88.
        {"19 years, every 8", testing::YearlySettings(1977, 1995), {4, 12}},
        // March 1990 to June 1992: 1990 at its first month present, then each January.
        {"monthly, every year", testing::MonthlySettings(1990, 3, 1992, 6), {1, 11, 23}},
        {"up to 1900, none", testing::YearlySettings(1898, 1901), {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig;
        rig.Use(c.settings);
        rig.Pass(1, std::vector<float>(static_cast<std::size_t>(c.settings.NumPeriods), 101.0f));
        std::vector<int> expected;
        for (int t : c.tickPeriods) expected.push_back(ChartPeriodX(rig.st.Chart, t));
        EXPECT_EQ(rig.canvas.TickXs(), expected);
        for (const Drawn& d : rig.canvas.Of("line")) {
            if (d.x1 == d.x2 && d.y1 > d.y2) {
                EXPECT_EQ(d.y1 - d.y2, 101);
            }
        }
    }
}

// Forward solid from the first period, backward dashed from the last, one count and one events
// turn per period, a circle where the estimate was carried over, no segment from the first point.
TEST_F(Chart, CurvesRunThePeriodsInPassOrder) {
    Use(testing::YearlySettings(1990, 1994));
    st.Est.DyadsPerPeriod(1) = 0;
    st.Est.DyadsPerPeriod(4) = 0;
    Pass(1, {100, 102, 104, 103, 101});
    canvas.Forget();
    ui.counts.clear();
    const int eventsBefore = ui.events;
    st.Chart.PlotColour = 3;
    Pass(2, {99, 101, 104, 102, 101});

    EXPECT_EQ(ui.counts, std::vector<std::string>({"5", "4", "3", "2", "1"}));
    EXPECT_EQ(ui.events - eventsBefore, 5);
    const auto lines = canvas.Of("line");
    ASSERT_EQ(lines.size(), 4u);
    for (const Drawn& d : lines) {
        EXPECT_EQ(d.style, ChartLineStyle::Dashed);
        EXPECT_EQ(d.colour, 3);
    }
    EXPECT_EQ(lines[0].x1, ChartPeriodX(st.Chart, 5));
    EXPECT_EQ(lines[0].y1, ChartValueY(st.Chart, 101.0f));
    EXPECT_EQ(lines[3].x2, ChartPeriodX(st.Chart, 1));
    const auto circles = canvas.Of("circle");
    ASSERT_EQ(circles.size(), 2u);  // periods 4 and 1 (1 is not the first of a backward pass)
    EXPECT_EQ(circles[0].x1, ChartPeriodX(st.Chart, 4));
    EXPECT_EQ(circles[0].y1, ChartValueY(st.Chart, 102.0f));
    EXPECT_EQ(circles[0].x2, 3);
    EXPECT_EQ(circles[1].x1, ChartPeriodX(st.Chart, 1));
    // The circle comes before its segment.
    EXPECT_EQ(canvas.drawn[0].kind, "circle");
    EXPECT_EQ(canvas.drawn[1].kind, "line");
}

TEST_F(Chart, CancelDuringACurveEndsTheRun) {
    Use(testing::YearlySettings(1990, 1999));
    ui.cancelAtEvent = 4;
    EXPECT_THROW(Pass(1, std::vector<float>(10, 100.5f)), Cancelled);
    EXPECT_EQ(ui.counts.back(), "4");
    // The line at 100, the ticks, and the segments to periods 2 and 3.
    EXPECT_EQ(canvas.Of("line").size(), 1u + canvas.TickXs().size() + 2u);
}

// Mends: a flat first pass has no range of its own, and a curve far outside the frame would not
// fit 16-bit positions; neither ends the run.
TEST_F(Chart, FlatFirstPassAndFarPointsStayDrawable) {
    Use(testing::YearlySettings(1990, 1994));
    Pass(1, {100, 100, 100, 100, 100});
    EXPECT_FLOAT_EQ(st.Chart.ChartHalfRange, kMinChartHalfRange);
    EXPECT_EQ(ChartValueY(st.Chart, 100.0f), 2880);

    Pass(1, {100, 1e6f, -1e6f, 100, 100});
    EXPECT_EQ(ChartValueY(st.Chart, 1e6f), 0);
    EXPECT_EQ(ChartValueY(st.Chart, -1e6f), 5759);
    const auto lines = canvas.Of("line");
    const Drawn up = lines[lines.size() - 4];
    EXPECT_EQ(up.y2, 0);
}

// The whole driver over a two-dimension run: colours by iteration, a fresh frame per dimension
// with the same range, retained drawing switched off only before the first frame.
TEST(ChartInTheDriver, ColoursFramesAndRetainedDrawing) {
    class Plotting : public ScriptedDialogs {
    public:
        RecordingCanvas canvas;
        std::vector<float> halfRanges;
        int wrongColours = 0, passes = 0;
        void PlotLatentPass(RunState& st) override {
            serix::PlotLatentPass(st, canvas, *this);
            halfRanges.push_back(st.Chart.ChartHalfRange);
            ++passes;
            const int expected = st.Est.Iteration == 1 ? 0 : st.Est.Iteration % 7;
            if (canvas.drawn.back().colour != expected) ++wrongColours;
        }
    } ui;
    testing::TempDir dir;
    std::string text = "Item,Date,Value,N\n";
    const int values[4][6] = {{50, 54, 49, 57, 52, 60}, {30, 33, 29, 36, 31, 38},
                              {60, 58, 63, 55, 61, 52}, {40, 41, 45, 39, 47, 44}};
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 6; ++y)
            text += "item" + std::to_string(i) + "," + std::to_string(1990 + y) + "-06-01," +
                    std::to_string(values[i][y]) + ",500\n";
    RunState st;
    st.UI = &ui;
    ui.answers.push_back("chart");
    LoadInput(st, dir.Write("chart.txt", text), kFileAscii);
    SelectAggregation(st, Aggregation::Annual);
    st.Settings.NumDimensions = 2;
    StartAnalysis(st);
    ASSERT_TRUE(ui.finished);

    std::vector<int> retained;
    int clears = 0;
    for (const Drawn& d : ui.canvas.drawn) {
        if (d.kind == "retained") retained.push_back(d.x1);
        if (d.kind == "clear") ++clears;
    }
    EXPECT_EQ(retained, std::vector<int>({0, 1, 1}));
    EXPECT_EQ(clears, 2);
    EXPECT_GE(ui.passes, 8);  // at least two iterations per dimension
    EXPECT_EQ(ui.wrongColours, 0);
    for (float h : ui.halfRanges) EXPECT_EQ(h, ui.halfRanges.front());
}

}  // namespace
}  // namespace serix
