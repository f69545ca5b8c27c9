// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "estimate/extract_dimension.h"
#include "estimate/state_space_readings.h"
#include "support/band_study.h"

namespace serix {
namespace {

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t t = 0; t < a.size(); ++t) {
        ma += a[t] / n;
        mb += b[t] / n;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t t = 0; t < a.size(); ++t) {
        sab += (a[t] - ma) * (b[t] - mb);
        saa += (a[t] - ma) * (a[t] - ma);
        sbb += (b[t] - mb) * (b[t] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// A run state over `matrix` (series x periods, 0 where a series was not read) whose averaged
// column holds `column`.
void SetRun(RunState& st, const Mat1<float>& matrix, const std::vector<double>& column) {
    const int np = static_cast<int>(column.size());
    st.Settings.NumPeriods = np;
    st.Settings.StateSpaceSmoothing = true;
    st.Settings.CurrentDimension = 1;
    st.Series.NumSeries = matrix.Rows();
    st.Est.Latent.Redim(3, np);
    for (int t = 1; t <= np; ++t) st.Est.Latent(3, t) = static_cast<float>(column[static_cast<std::size_t>(t - 1)]);
    SeriesCells cells;
    CellsOfMatrix(matrix, matrix.Rows(), np, cells);
    BuildReadingIndexFromCells(st, std::move(cells));
}

std::vector<double> Column3(const RunState& st) {
    std::vector<double> v;
    for (int t = 1; t <= st.Settings.NumPeriods; ++t) v.push_back(st.Est.Latent(3, t));
    return v;
}

// Sparse items that follow a slowly moving latent series, each read in 3 to 6 periods of a
// stretch, with a poll's sampling error; the averaged column is the truth with as much noise
// again, as a recursion over such items leaves it.
struct SparseSet {
    std::vector<double> truth, column;
    Mat1<float> matrix;
};

SparseSet MakeSparseSet(unsigned seed, int np, int items) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> uniform;
    SparseSet s;
    double x = normal(gen) / std::sqrt(1 - 0.95 * 0.95);
    for (int t = 0; t < np; ++t) {
        x = t ? 0.95 * x + normal(gen) : x;
        s.truth.push_back(x);
    }
    double mean = 0, ss = 0;
    for (const double v : s.truth) mean += v / np;
    for (const double v : s.truth) ss += (v - mean) * (v - mean) / np;
    for (double& v : s.truth) v = (v - mean) / std::sqrt(ss);
    s.matrix.Redim(items, np);
    const int stretch = 2 * np / 3;
    for (int i = 1; i <= items; ++i) {
        const double slope = (uniform(gen) < 0.2 ? -1 : 1) * (2 + 6 * uniform(gen));
        const double offset = 80 + 40 * uniform(gen);
        const int start = static_cast<int>(uniform(gen) * (np - stretch));
        const int reads = 3 + static_cast<int>(uniform(gen) * 4);
        for (int k = 0; k < reads; ++k) {
            const int t = start + static_cast<int>(uniform(gen) * stretch);
            const double share = offset + slope * s.truth[static_cast<std::size_t>(t)];
            s.matrix(i, t + 1) = static_cast<float>(share + 1.5 * normal(gen));
        }
    }
    for (int t = 0; t < np; ++t) s.column.push_back(100 + 10 * s.truth[static_cast<std::size_t>(t)] + 10 * normal(gen));
    return s;
}

TEST(StateSpaceReadings, SparseReadingsRecoverTheLatentSeriesFarBetterThanTheAveragedColumn) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        const SparseSet s = MakeSparseSet(seed, 60, 20);
        RunState st;
        SetRun(st, s.matrix, s.column);
        SmoothOverReadings(st);
        const std::vector<double> out = Column3(st);
        const double before = Correlation(s.column, s.truth), after = Correlation(out, s.truth);
        EXPECT_GT(after, 0.85);
        EXPECT_GT(after, before + 0.1);
        // The column keeps its mean and deviation: the rescaling to the output metric that
        // follows is the same as for the averaged column.
        double m0 = 0, m1 = 0, v0 = 0, v1 = 0;
        for (std::size_t t = 0; t < out.size(); ++t) {
            m0 += s.column[t] / 60;
            m1 += out[t] / 60;
        }
        for (std::size_t t = 0; t < out.size(); ++t) {
            v0 += (s.column[t] - m0) * (s.column[t] - m0);
            v1 += (out[t] - m1) * (out[t] - m1);
        }
        EXPECT_NEAR(m1, m0, 1e-3);
        EXPECT_NEAR(std::sqrt(v1 / v0), 1.0, 1e-4);
    }
}

TEST(StateSpaceReadings, ColumnsWithoutSpreadOrWithoutResidualsAreLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::vector<double> column;
        std::vector<std::vector<float>> matrix;  // series x periods, 0 not read
        bool noted;
    };
    const std::vector<Case> cases = {
        {"flat column", {100, 100, 100, 100}, {{50, 52, 0, 55}, {40, 0, 43, 41}}, false},
        {"every series read in two periods", {98, 101, 104, 97}, {{50, 52, 0, 0}, {0, 0, 43, 41}}, true},
        {"two periods in all", {98, 101}, {{50, 52}, {40, 43}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int np = static_cast<int>(c.column.size());
        Mat1<float> m(static_cast<int>(c.matrix.size()), np);
        for (std::size_t i = 0; i < c.matrix.size(); ++i)
            for (int t = 0; t < np; ++t) m(static_cast<int>(i) + 1, t + 1) = c.matrix[i][static_cast<std::size_t>(t)];
        RunState st;
        SetRun(st, m, c.column);
        SmoothOverReadings(st);
        const std::vector<double> out = Column3(st);
        for (std::size_t t = 0; t < out.size(); ++t) EXPECT_EQ(out[t], static_cast<float>(c.column[t]));
        // A column that the readings could not smooth is noted, once however many iterations
        // meet it; a flat or two-period column has nothing to smooth.
        SmoothOverReadings(st);
        int notes = 0;
        for (const Note& n : st.Notes) notes += n.Kind == NoteKind::StateSpaceUnchanged ? 1 : 0;
        EXPECT_EQ(notes, c.noted ? 1 : 0);
    }
}

// Whole annual runs of sparse surveys (items read in 3 to 6 periods of a 20-year stretch): the
// state-space run's estimate follows the truth more closely than the exponential smoothing's.
TEST(StateSpaceReadings, SparseSurveysAreEstimatedCloserToTheTruthThanByTheExponentialSmoothing) {
    const testing::TempDir dir;
    double exponential = 0, stateSpace = 0;
    const int surveys = 12;
    int closer = 0;
    for (unsigned seed = 1; seed <= static_cast<unsigned>(surveys); ++seed) {
        const testing::SyntheticSurvey survey = testing::MakeSyntheticSurvey({30, 20, 3, 6, 20, 0.2, 1000, seed, seed});
        double r[2];
        for (int ss = 0; ss < 2; ++ss) {
            RunState st;
            testing::AnalyzeSurvey(st, survey, dir, true, 1, false, ss == 1);
            std::vector<double> e;
            for (int t = 1; t <= st.Est.FinalSeries.Cols(); ++t) e.push_back(st.Est.FinalSeries(1, t));
            r[ss] = std::fabs(Correlation(e, survey.truth));
        }
        closer += r[1] > r[0] ? 1 : 0;
        exponential += r[0] / surveys;
        stateSpace += r[1] / surveys;
    }
    // Measured: 0.727 against 0.608, closer on 11 of the 12.
    EXPECT_GT(stateSpace, exponential + 0.05);
    EXPECT_GE(closer, 9);
}

}  // namespace
}  // namespace serix
