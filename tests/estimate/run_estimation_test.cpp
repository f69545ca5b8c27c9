// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "estimate/extract_dimension.h"
#include "estimate/run_estimation.h"
#include "platform/failure.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::ReadFile;
using testing::ScriptedDialogs;
using testing::TempDir;

// Records the driver's figures each time it shows an iteration's status, and may change them
// there to steer the run.
class RecordingDialogs : public ScriptedDialogs {
public:
    // The dialogs keep a reference to the run state while st.UI points back at them, so the state
    // has to be declared first and outlive them.
    explicit RecordingDialogs(RunState& st) : st_(st) {}
    struct Step {
        int dimension, iteration;
        float convergence, criterion;
    };
    // Holds one entry for each iteration status, in the order shown and across both dimensions.
    // Tests pick out a dimension by its number.
    std::vector<Step> steps;
    bool keepDimension1FromConverging = false;

    void SetStatus(const std::string& text) override {
        // The base class still gets every text, so the closing message can be found in statuses
        // although it adds no step.
        ScriptedDialogs::SetStatus(text);
        // The closing message belongs to no iteration, and recording it would make steps longer
        // than the number of passes.
        if (text.find("Execution Completed") != std::string::npos) return;
        // The figures are copied before the criterion is changed below, so a step shows the
        // criterion as the driver had it at that moment.
        steps.push_back({st_.Settings.CurrentDimension, st_.Est.Iteration, st_.Est.Convergence, st_.Est.Criterion});
        // The criterion is pushed down again at every status of dimension 1, so no measure there
        // can get under it. Doubling a negative criterion only lowers it further.
        if (keepDimension1FromConverging && st_.Settings.CurrentDimension == 1) st_.Est.Criterion = -1e9f;
    }

private:
    RunState& st_;
};

// A survey-like matrix: each series read in a stretch of the periods, following a hidden trend
// (some inversely), standardized as series preparation leaves it.
void FillState(RunState& st, TempDir& dir, unsigned seed, int series, int periods, int dimensions) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    // The latest start is periods / 2, so a stretch of periods / 2 more stays inside the run. With
    // 30 periods the starts are 1 to 15 and the ends 16 to 30.
    std::uniform_int_distribution<int> start(1, periods / 2);
    RunSettings& s = st.Settings;
    s.Scheme = SchemeOf(Aggregation::Annual);
    s.NumPeriods = periods;
    s.NumDimensions = dimensions;
    s.SmoothingFlag = "N";
    s.LabelDivisor = 1.0f;
    s.PeriodLabel.Redim(periods);
    for (int t = 1; t <= periods; ++t) s.PeriodLabel(t) = static_cast<float>(1970 + t - 1);

    // The extra element lets both vectors be indexed from 1 like the run's arrays; element 0 is
    // not used.
    std::vector<double> trend(periods + 1), second(periods + 1);
    for (int t = 1; t <= periods; ++t) {
        // Each value keeps 0.9 of the one before, so the trend drifts slowly, while second is
        // independent noise from period to period.
        trend[t] = (t > 1 ? 0.9 * trend[t - 1] : 0.0) + noise(gen);
        second[t] = noise(gen);
    }
    SeriesData& sd = st.Series;
    sd.NumSeries = series;
    Mat1<float> matrix(series, periods);
    sd.SeriesMean.Redim(series);
    sd.SeriesSD.Redim(series);
    st.Obs.ObsName.Redim(series);
    st.Obs.ObsCases.Redim(series);
    for (int i = 1; i <= series; ++i) {
        st.Obs.ObsName.Set(i, "item" + std::to_string(i));
        // Every fourth series runs against the trend. Every third also carries the second pattern,
        // which leaves something for a second dimension to find.
        const double dir1 = i % 4 == 0 ? -1.0 : 1.0;
        const double w2 = i % 3 == 0 ? 1.5 : 0.0;
        const int first = start(gen);
        const int last = std::min(periods, first + periods / 2);
        double sum = 0, sumsq = 0;
        int m = 0;
        // Steps of one or two periods leave gaps inside the stretch. The first period is always
        // read, so m is at least 1 when the mean is formed.
        for (int t = first; t <= last; t += 1 + static_cast<int>(gen() % 2)) {
            const double v = 100.0 + 8.0 * dir1 * trend[t] + w2 * second[t] + noise(gen);
            matrix(i, t) = static_cast<float>(v);
            sum += v;
            sumsq += v * v;
            ++m;
        }
        sd.SeriesMean(i) = static_cast<float>(sum / m);
        // This is the deviation with divisor m, taken as the mean square less the squared mean,
        // from the values before they are rounded to float.
        sd.SeriesSD(i) = static_cast<float>(std::sqrt(sumsq / m - (sum / m) * (sum / m)));
    }
    CellsOfMatrix(matrix, series, periods, sd.SeriesMatrix);
    EstimationState& e = st.Est;
    // Both rows of loadings exist even in a one-dimension run, and a test below reads row 2 there
    // to see that it stays 0.
    e.Loading.Redim(2, series);
    e.PrevLoading.Redim(series);
    e.ItemWeight.Redim(series);
    e.ItemSign.Redim(series);
    // Every item starts with weight 1 and sign 1, including the inverse series, so their direction
    // is left for the run to find.
    for (int i = 1; i <= series; ++i) {
        e.ItemWeight(i) = 1.0f;
        e.ItemSign(i) = 1;
    }
    e.Latent.Redim(3, periods);
    e.DyadsPerPeriod.Redim(periods);
    st.Report.LogPath = dir.File("run.log");
    st.Report.PrnPath = dir.File("run.Prn");
    // Only the log is opened here. For the .Prn file the state gets just a path, and the tests
    // read that file after the run.
    st.Report.Log.Open(st.Report.LogPath);
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches would count too. The
    // line ends and headings counted here cannot overlap themselves.
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(RunEstimation, CriterionDoublesWheneverTheMeasureRises) {
    // Guards against an empty success: the rule below would also hold if the measure never rose,
    // so at least one dimension of one run must reach .001, .002 and .004.
    bool sawThreeLevels = false;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        TempDir dir;
        RunState st;
        RecordingDialogs ui(st);
        st.UI = &ui;
        FillState(st, dir, seed, 25, 30, 2);
        RunEstimation(st);
        for (int dim = 1; dim <= 2; ++dim) {
            std::vector<RecordingDialogs::Step> steps;
            for (const auto& s : ui.steps)
                if (s.dimension == dim) steps.push_back(s);
            ASSERT_FALSE(steps.empty());
            // Dimension 2 starts again from .001, however far dimension 1 had doubled its
            // criterion.
            EXPECT_EQ(steps[0].criterion, 0.001f);
            // The first pass of dimension 1 compares with the starting 99999; dimension 2 with the
            // closing pass of dimension 1, which measures 0.
            float before = dim == 1 ? 99999.0f : 0.0f;
            if (dim == 2) {
                // The starting value 0 is right only if dimension 1 ended with a closing pass, so
                // that has to hold before the loop relies on it.
                ASSERT_TRUE(st.Est.Dimension1Converged);
            }
            bool has1 = false, has2 = false, has4 = false;
            for (std::size_t k = 0; k < steps.size(); ++k) {
                // A rise shows up one step later, because the status is shown before the criterion
                // is adjusted. If dimension 1 measures .5, .7 and .3, the criteria are .001, .001
                // and .002, since .7 is above .5.
                if (k > 0) {
                    const float expected = steps[k - 1].convergence > before ? 2.0f * steps[k - 1].criterion
                                                                             : steps[k - 1].criterion;
                    EXPECT_EQ(steps[k].criterion, expected) << "seed " << seed << " dimension " << dim << " pass " << k + 1;
                    before = steps[k - 1].convergence;
                }
                // Doubling a float is exact, so 2 * 0.001f equals 0.002f and these comparisons
                // need no tolerance.
                has1 |= steps[k].criterion == 0.001f;
                has2 |= steps[k].criterion == 0.002f;
                has4 |= steps[k].criterion == 0.004f;
            }
            sawThreeLevels |= has1 && has2 && has4;
        }
    }
    EXPECT_TRUE(sawThreeLevels) << "no run doubled the criterion twice";
}

TEST(RunEstimation, ClosingPassMeasuresZeroAndWritesTheTableOnce) {
    TempDir dir;
    RunState st;
    RecordingDialogs ui(st);
    st.UI = &ui;
    FillState(st, dir, 7, 20, 24, 1);
    RunEstimation(st);
    EXPECT_TRUE(st.Est.Converged);
    // The closing pass leaves both measures at 0, the value from which a second dimension would
    // start comparing.
    EXPECT_EQ(st.Est.Convergence, 0.0f);
    EXPECT_EQ(st.Est.PrevConvergence, 0.0f);
    EXPECT_TRUE(ui.finished);
    EXPECT_NE(ui.statuses.back().find(" Execution Completed"), std::string::npos);

    const std::string log = ReadFile(st.Report.LogPath);
    EXPECT_EQ(Count(log, "Loadings and descriptive variable information"), 1u);
    EXPECT_EQ(Count(log, "Dimension 1 Information"), 1u);
    // One iteration line per extraction; the item count in each is the number of series.
    std::size_t iterationLines = 0;
    // Cuts the log at each CR LF. An iteration line is recognized by its length of 58 and by the
    // item count, right-aligned in the six characters from offset 26.
    for (std::size_t p = 0, e = 0; (e = log.find("\r\n", p)) != std::string::npos; p = e + 2) {
        const std::string line = log.substr(p, e - p);
        if (line.size() == 58 && line.substr(26, 6) == "    20") ++iterationLines;
    }
    // Ties the log to the dialogs: each extraction must write one line and show one status.
    EXPECT_EQ(iterationLines, ui.steps.size());
    // A one-dimension run has no second loadings.
    for (int j = 1; j <= 20; ++j) EXPECT_EQ(st.Est.Loading(2, j), 0.0f);
    const std::string prn = ReadFile(st.Report.PrnPath);
    // The .Prn file holds one line per period for each dimension, so 24 periods and one dimension
    // give 24 lines.
    EXPECT_EQ(Count(prn, "\r\n"), 24u);
}

TEST(RunEstimation, SecondDimensionKeepsTheFirstMetricAndCounts) {
    TempDir dir;
    RunState st;
    RecordingDialogs ui(st);
    st.UI = &ui;
    FillState(st, dir, 3, 30, 28, 2);
    RunEstimation(st);

    // Equality is exact because the metric at the end must be the saved one itself, not one worked
    // out again from the second dimension.
    EXPECT_EQ(st.Est.MetricMean, st.Est.SavedMetricMean);
    EXPECT_EQ(st.Est.MetricSD, st.Est.SavedMetricSD);
    const std::string log = ReadFile(st.Report.LogPath);
    EXPECT_EQ(Count(log, "Loadings and descriptive variable information"), 1u);
    // Fixes the order in the log: the figures of dimension 1, then the single table, then the
    // figures of dimension 2.
    EXPECT_LT(log.find("Dimension 1 Information"), log.find("Loadings and descriptive"));
    EXPECT_LT(log.find("Loadings and descriptive"), log.find("Dimension 2 Information"));
    EXPECT_EQ(Count(ReadFile(st.Report.PrnPath), "\r\n"), 56u);
    EXPECT_NE(std::find(ui.captions.begin(), ui.captions.end(), "Estimate Dimension 2"), ui.captions.end());

    // Dimension 1 converged, so dimension 2 starts from a previous measure of 0: its first pass
    // doubles the criterion whenever its measure is above 0.
    std::vector<RecordingDialogs::Step> second;
    for (const auto& s : ui.steps)
        if (s.dimension == 2) second.push_back(s);
    // The checks below read second[1], so dimension 2 must have made at least two passes.
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0].criterion, 0.001f);
    ASSERT_GT(second[0].convergence, 0.0f);
    EXPECT_EQ(second[1].criterion, 0.002f);
}

TEST(RunEstimation, UnconvergedDimensionsWriteNoTableButTheirSeries) {
    TempDir dir;
    RunState st;
    RecordingDialogs ui(st);
    st.UI = &ui;
    FillState(st, dir, 5, 12, 16, 1);
    // Set after FillState and before the run, so that the driver picks it up as its starting
    // criterion.
    st.Est.StartCriterion = -1.0f;  // no measure can reach it
    RunEstimation(st);
    EXPECT_FALSE(st.Est.Converged);
    // Without convergence the run stops at its limit of 100 iterations instead of going on
    // forever.
    EXPECT_EQ(ui.steps.size(), 100u);
    const std::string log = ReadFile(st.Report.LogPath);
    EXPECT_EQ(log.find("Loadings"), std::string::npos);
    EXPECT_EQ(log.find("Information"), std::string::npos);
    // The metric line and the 16 lines of the series are written all the same; only the table and
    // the figures of the dimension depend on convergence.
    EXPECT_NE(log.find("Weighted Average Metric: "), std::string::npos);
    EXPECT_EQ(Count(ReadFile(st.Report.PrnPath), "\r\n"), 16u);
}

TEST(RunEstimation, SecondDimensionFiguresNeedAConvergedFirstDimension) {
    TempDir dir;
    RunState st;
    RecordingDialogs ui(st);
    ui.keepDimension1FromConverging = true;
    st.UI = &ui;
    FillState(st, dir, 9, 20, 20, 2);
    RunEstimation(st);
    EXPECT_TRUE(st.Est.Converged);  // dimension 2
    const std::string log = ReadFile(st.Report.LogPath);
    // Dimension 2 converges and so writes the table, but the figures of both dimensions stay out
    // because the first one did not.
    EXPECT_EQ(Count(log, "Loadings and descriptive variable information"), 1u);
    EXPECT_EQ(log.find("Dimension 1 Information"), std::string::npos);
    EXPECT_EQ(log.find("Dimension 2 Information"), std::string::npos);
    // 20 periods for each of two dimensions: the unconverged first dimension still has its series
    // written.
    EXPECT_EQ(Count(ReadFile(st.Report.PrnPath), "\r\n"), 40u);
}

// A series mean near the float range puts the output metric there, and the next pass's
// correlations no longer fit a float: the run ends naming the series and the pass instead of
// reporting loadings of .000. Means beyond it make the metric itself infinite.
TEST(RunEstimation, SumsBeyondTheFloatRangeEndTheRunNamingSeriesAndPass) {
    // In the second case each mean of 3e38 fits a float, whose largest value is about 3.4e38, but
    // two together do not. That run fails in its first pass, while the single mean of 1e18 lets
    // one iteration through.
    const struct Case {
        std::vector<int> series;  // given mean and deviation `size`
        float size;
        std::string text;     // the message begins so
        std::size_t logLines;  // iteration lines written before
    } cases[] = {
        {{1}, 1e18f,
         "Overflow: the loading of series \"item1\" on dimension 1 is nan, no longer a finite number, in the loadings "
         "pass of iteration 2 of dimension 1",
         1},
        {{2, 3}, 3e38f,
         "Overflow: the weighted sum of the series means is inf, no longer a finite number, in the loadings pass of "
         "iteration 1 of dimension 1.",
         0},
    };
    for (const Case& c : cases) {
        RunState st;
        TempDir dir;
        RecordingDialogs ui(st);
        st.UI = &ui;
        FillState(st, dir, 7, 8, 30, 1);
        // Only the stored mean and deviation are replaced; the readings in the matrix remain
        // ordinary values near 100.
        for (const int j : c.series) st.Series.SeriesMean(j) = st.Series.SeriesSD(j) = c.size;
        // If the run ends without a Failure, this text fails the prefix check below and appears in
        // its message.
        std::string text = "no failure";
        try {
            RunEstimation(st);
        } catch (const Failure& f) {
            text = f.Text();
        }
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
        // The log is read while the run state still exists, so the lines written before the
        // failure must already have reached the file.
        EXPECT_EQ(Count(ReadFile(dir.File("run.log")), "\r\n"), c.logLines) << text;
    }
}

TEST(RunEstimation, NothingToEstimateEndsWithAMessage) {
    TempDir dir;
    RunState st;
    FillState(st, dir, 1, 3, 5, 1);
    // The arrays stay sized for three series; only the count says that there is nothing to
    // estimate.
    st.Series.NumSeries = 0;
    try {
        RunEstimation(st);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("No series"), std::string::npos);
    }
}

}  // namespace
}  // namespace serix
