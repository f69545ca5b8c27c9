// SPDX-License-Identifier: GPL-3.0-or-later
// The estimation's notes: a dimension that did not converge, and items whose loading two periods
// fix at +1 or -1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "estimate/estimation_notes.h"
#include "estimate/run_estimation.h"
#include "prep/prepare_series.h"
#include "support/prep_records.h"
#include "support/prep_settings.h"
#include "support/scripted_dialogs.h"

namespace serix {
namespace {

using testing::Load;
using testing::Reading;
using testing::ScriptedDialogs;
using testing::YearlySettings;

// Keeps dimension 1 from converging by moving its criterion out of reach after every iteration.
class NeverConverging : public ScriptedDialogs {
public:
    explicit NeverConverging(RunState& st) : st_(st) {}
    void SetStatus(const std::string& text) override {
        ScriptedDialogs::SetStatus(text);
        if (text.find("Execution Completed") == std::string::npos && st_.Settings.CurrentDimension == 1)
            st_.Est.Criterion = -1.0f;
    }

private:
    RunState& st_;
};

// The whole series steps and estimation, the report formed in memory.
void Analyse(RunState& st, const std::vector<Reading>& readings, int dimensions = 1, int lastYear = 1995) {
    st.Settings = YearlySettings(1990, lastYear);
    st.Settings.NumDimensions = dimensions;
    st.Settings.SmoothingFlag = "N";
    st.Report.WriteFiles = false;
    Load(st, readings);
    BuildSeriesList(st, st.Obs.NumRecords);
    PrepareSeries(st, st.Obs.NumRecords);
    RunEstimation(st);
}

// Four items over six years; Pair is read in 1990 and 1995 only.
std::vector<Reading> Items(bool withPair) {
    const float trend[] = {40, 44, 47, 45, 50, 53};
    std::vector<Reading> r;
    for (int t = 0; t < 6; ++t) {
        r.push_back({"Up", 1990 + t, 6, 1, trend[t], 100});
        r.push_back({"Down", 1990 + t, 6, 1, 90 - trend[t] + (t % 2), 100});
        r.push_back({"Wobble", 1990 + t, 6, 1, trend[t] + (t % 3 == 0 ? 4.0f : -1.0f), 100});
    }
    if (withPair) {
        r.push_back({"Pair", 1990, 6, 1, 30, 100});
        r.push_back({"Pair", 1995, 6, 1, 45, 100});
    }
    return r;
}

std::vector<Note> NotesOf(const RunState& st, const std::string& kind) {
    std::vector<Note> found;
    for (const Note& n : st.Notes)
        if (NoteKindKey(n.Kind) == kind) found.push_back(n);
    return found;
}

TEST(EstimationNotes, ItemsReadInTwoPeriodsAreNamedWithTheWeightTheyCarry) {
    RunState st;
    Analyse(st, Items(true));
    const std::vector<Note> notes = NotesOf(st, "two-period-items");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Items, (std::vector<std::string>{"Pair"}));
    // Pair is the last series; its loading is +1 by construction, so it weighs fully.
    const int pair = st.Series.NumSeries;
    ASSERT_EQ(st.Obs.ObsName(pair), "Pair");
    EXPECT_FLOAT_EQ(st.Est.Loading(1, pair), 1.0f);
    double total = 0;
    for (int j = 1; j <= st.Series.NumSeries; ++j) total += st.Est.ItemWeight(j);
    char share[96];
    std::snprintf(share, sizeof share, "carries %.1f%% of the item weight on dimension 1",
                  100.0 * st.Est.ItemWeight(pair) / total);
    EXPECT_NE(notes[0].Text.find(share), std::string::npos) << notes[0].Text;
    EXPECT_NE(notes[0].Text.find("read in only two periods"), std::string::npos) << notes[0].Text;

    RunState without;
    Analyse(without, Items(false));
    EXPECT_TRUE(NotesOf(without, "two-period-items").empty());
}

TEST(EstimationNotes, ADimensionThatDidNotConvergeIsNoted) {
    RunState converging;
    Analyse(converging, Items(false), 2);
    EXPECT_TRUE(NotesOf(converging, "not-converged").empty());

    RunState st;
    NeverConverging ui(st);
    st.UI = &ui;
    Analyse(st, Items(false), 2);
    const std::vector<Note> notes = NotesOf(st, "not-converged");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].Text.find("Dimension 1 did not converge within 100 iterations"), std::string::npos)
        << notes[0].Text;
    ASSERT_EQ(ui.notes.size(), st.Notes.size());
    // The report is what it was: notes never enter the log.
    EXPECT_EQ(st.Report.Log.Text().find("converge"), std::string::npos);
}

// Items read in three periods or fewer take no part in the convergence measure, so a set of only
// such items meets its criterion at the first pass: its one estimate was made on the starting scale.
TEST(EstimationNotes, ASeriesLeftOnTheStartingScaleIsNoted) {
    std::vector<Reading> short3;
    const float level[] = {40, 44, 47, 45, 50, 53};
    for (int t = 0; t < 6; ++t) {
        if (t < 3) short3.push_back({"Early", 1990 + t, 6, 1, level[t], 100});
        if (t >= 3) short3.push_back({"Late", 1990 + t, 6, 1, level[t] - 5, 100});
        if (t % 2 == 0) short3.push_back({"Even", 1990 + t, 6, 1, level[t] + 3, 100});
    }
    RunState st;
    Analyse(st, short3);
    const std::vector<Note> notes = NotesOf(st, "starting-scale");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(st.Est.Iteration, 2);
    char metric[96];
    std::snprintf(metric, sizeof metric, "(mean %.2f, standard deviation %.2f)", st.Est.MetricMean, st.Est.MetricSD);
    EXPECT_NE(notes[0].Text.find(metric), std::string::npos) << notes[0].Text;
    // What the note says of the series: mean 0 and standard deviation 1 over the periods.
    double sum = 0, squares = 0;
    for (int p = 1; p <= 6; ++p) sum += st.Est.FinalSeries(1, p);
    for (int p = 1; p <= 6; ++p) squares += (st.Est.FinalSeries(1, p) - sum / 6) * (st.Est.FinalSeries(1, p) - sum / 6);
    EXPECT_NEAR(sum / 6, 0.0, 1e-5);
    EXPECT_NEAR(std::sqrt(squares / 6), 1.0, 1e-4);
    EXPECT_GT(st.Est.MetricMean, 10.0f);

    RunState iterated;
    Analyse(iterated, Items(false));
    EXPECT_TRUE(NotesOf(iterated, "starting-scale").empty());
}

// A dimension whose series has one value in every period is named with that value; a series
// that moves, a single period and a series of NaN are not.
TEST(EstimationNotes, ADimensionWithoutSpreadIsNamedWithItsValue) {
    const float nan = std::nanf("");
    struct Case {
        std::vector<float> series;
        const char* shown;  // nullptr: no note
    } cases[] = {
        {{5e16f, 5e16f, 5e16f, 5e16f}, "49999999215337472.000 in every one of its 4 periods"},
        {{100.0f, 100.0f}, "100.000 in every one of its 2 periods"},
        {{100.0f, 100.0f, 100.5f}, nullptr},
        {{42.0f}, nullptr},
        {{nan, nan, nan}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series.size());
        RunState st;
        const int np = static_cast<int>(c.series.size());
        st.Settings.NumPeriods = np;
        st.Settings.CurrentDimension = 2;
        st.Est.Converged = true;
        st.Est.Latent.Redim(3, np);
        for (int p = 1; p <= np; ++p) st.Est.Latent(3, p) = c.series[static_cast<std::size_t>(p - 1)];
        NoteDimensionEnd(st, 100);
        const auto note = std::find_if(st.Notes.begin(), st.Notes.end(),
                                       [](const Note& n) { return n.Kind == NoteKind::DimensionWithoutSpread; });
        if (c.shown == nullptr) {
            EXPECT_EQ(note, st.Notes.end());
            continue;
        }
        ASSERT_NE(note, st.Notes.end());
        EXPECT_NE(note->Text.find("Dimension 2 has no spread"), std::string::npos) << note->Text;
        EXPECT_NE(note->Text.find(c.shown), std::string::npos) << note->Text;
    }
}

// Twelve years of `items` items, each read once a year with its own case count; a reading is
// trend[t] (scaled by `shared`) plus noise of up to +-8, the same draws for every run.
std::vector<Reading> NoisyItems(int items, float shared) {
    std::mt19937 gen(7);
    std::vector<Reading> r;
    for (int i = 0; i < items; ++i)
        for (int t = 0; t < 12; ++t) {
            const float noise = 16.0f * static_cast<float>((gen() >> 8) * 0x1p-24) - 8.0f;
            r.push_back({"q" + std::to_string(i), 1990 + t, 6, 1, 50.0f + shared * static_cast<float>(t) + noise,
                         500 + 100 * (i % 5)});
        }
    return r;
}

double PopulationSD(const std::vector<double>& x) {
    double mean = 0, squares = 0;
    for (double v : x) mean += v / static_cast<double>(x.size());
    for (double v : x) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(x.size()));
}

// The metric gives the series each item's full spread: with many noisy items read together it
// swings far more than the pooled readings, whose noise averages out. More than twice is noted,
// with both figures (computed here from the readings themselves).
TEST(EstimationNotes, ASeriesThatSwingsMoreThanTwiceThePooledReadingsIsNoted) {
    struct Case {
        const char* what;
        int items;
        float shared;
        bool noted;
    } cases[] = {
        {"twenty items of noise", 20, 0.0f, true},
        {"four items of noise", 4, 0.0f, false},
        {"twenty items on a shared trend", 20, 3.0f, false},
    };
    for (const Case& c : cases) {
        const std::vector<Reading> readings = NoisyItems(c.items, c.shared);
        std::vector<double> sum(12, 0.0), cases(12, 0.0);
        for (const Reading& r : readings) {
            sum[static_cast<std::size_t>(r.year - 1990)] += static_cast<double>(r.cases) * r.value;
            cases[static_cast<std::size_t>(r.year - 1990)] += r.cases;
        }
        std::vector<double> means;
        for (std::size_t t = 0; t < 12; ++t) means.push_back(sum[t] / cases[t]);

        RunState st;
        Analyse(st, readings, 1, 2001);
        std::vector<double> series;
        for (int t = 1; t <= 12; ++t) series.push_back(st.Est.FinalSeries(1, t));
        const double estimate = PopulationSD(series), pooled = PopulationSD(means);
        EXPECT_EQ(estimate > 2.0 * pooled, c.noted) << c.what << ": " << estimate << " against " << pooled;

        const std::vector<Note> notes = NotesOf(st, "metric-spread");
        ASSERT_EQ(notes.size(), c.noted ? 1u : 0u) << c.what;
        if (!c.noted) continue;
        char figures[160];
        std::snprintf(figures, sizeof figures, "over the periods of %.2f, %.1f times that of the case-weighted "
                      "means of all readings per period (%.2f)", estimate, estimate / pooled, pooled);
        EXPECT_NE(notes[0].Text.find(figures), std::string::npos) << notes[0].Text;
        EXPECT_NE(notes[0].Text.find("takes each item's full spread, noise included"), std::string::npos);
    }
}

}  // namespace
}  // namespace serix
