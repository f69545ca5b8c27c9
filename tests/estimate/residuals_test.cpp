// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "estimate/extract_dimension.h"
#include "estimate/residuals.h"
#include "platform/failure.h"
#include "platform/random.h"

namespace serix {
namespace {

using Rows = std::vector<std::vector<float>>;

// A two-dimension run at the end of dimension 1: the matrix, the signs and Latent column 3.
void SetRun(RunState& st, const Rows& rows, const std::vector<int>& signs, const std::vector<float>& latent3) {
    // The vectors count from 0 and the run's arrays from 1, so the copies below shift each index
    // by one. Every row of rows needs at least as many values as latent3, because np comes from
    // latent3 alone.
    const int ns = static_cast<int>(rows.size());
    const int np = static_cast<int>(latent3.size());
    st.Settings.NumPeriods = np;
    st.Settings.NumDimensions = 2;
    st.Settings.CurrentDimension = 1;
    st.Settings.SmoothingFlag.assign(1, 'N');  // not operator=: GCC 12 warns falsely there (-Wrestrict)
    st.Series.NumSeries = ns;
    // A cell left at 0 stands for a missing reading. CellsOfMatrix turns this temporary full
    // matrix into the form SeriesMatrix holds.
    Mat1<float> m(ns, np);
    st.Est.ItemSign.Redim(ns);
    st.Est.ItemWeight.Redim(ns);
    for (int i = 1; i <= ns; ++i) {
        st.Est.ItemSign(i) = signs[i - 1];
        st.Est.ItemWeight(i) = 1.0f;
        for (int t = 1; t <= np; ++t) m(i, t) = rows[i - 1][t - 1];
    }
    CellsOfMatrix(m, ns, np, st.Series.SeriesMatrix);
    // All three columns get storage but only column 3 gets values, since that is the one these
    // tests supply to BuildResiduals.
    st.Est.Latent.Redim(3, np);
    st.Est.DyadsPerPeriod.Redim(np);
    for (int t = 1; t <= np; ++t) st.Est.Latent(3, t) = latent3[t - 1];
}

TEST(BuildResiduals, ReadingsOnTheLineBecomeHundred) {
    // Every reflected or plain value is 2 * latent + 5. Series 2 (sign -1) reads 80 where the
    // line gives 120 for its reflected value: 80 + 120 - 100 = 100.
    RunState st;
    // The hand-made latent values give, for example, 2 * 10 + 5 = 25 in period 1. In period 5 the
    // line is 85, which series 3 reads directly and series 2 reads as 200 - 115.
    SetRun(st,
           {{25, 45, 65, 0, 0, 0},   //
            {0, 0, 0, 80, 115, 0},   //
            {0, 45, 0, 0, 85, 125}},
           {1, -1, 1}, {10, 20, 30, 57.5f, 40, 60});
    // Marks the reading index as built although no extraction has run, so that the check at the
    // end covers the index as well as the matrix.
    st.Est.Index.Built = true;
    BuildResiduals(st);
    EXPECT_NEAR(st.Est.RegressionSlope, 2.0f, 1e-5f);
    EXPECT_NEAR(st.Est.RegressionIntercept, 5.0f, 1e-3f);
    // A mask of the cells that held a reading. Missing cells must stay exactly 0, while read cells
    // may differ from 100 by rounding.
    const Rows read = {{1, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0}, {0, 1, 0, 0, 1, 1}};
    for (int i = 1; i <= 3; ++i) {
        for (int t = 1; t <= 6; ++t) {
            if (read[i - 1][t - 1] != 0.0f)
                EXPECT_NEAR(st.Series.SeriesMatrix(i, t), 100.0f, 1e-3f) << i << "," << t;
            else
                EXPECT_EQ(st.Series.SeriesMatrix(i, t), 0.0f) << i << "," << t;
        }
    }
    // The index follows the residuals: the same readings, now of about 100.
    ASSERT_TRUE(ReadingIndexIsCurrent(st));
    const SeriesCells& c = st.Est.Index.Cells;
    // The three series have 3 + 2 + 3 readings. The loop below reads c.Value(1) to c.Value(8), so
    // a wrong size has to stop the test here.
    ASSERT_EQ(c.Value.Size(), 8);
    for (int q = 1; q <= 8; ++q) EXPECT_NEAR(c.Value(q), 100.0f, 1e-3f) << q;
    // The first reading of series 2 is in period 4, so its start in the cell list must lead to
    // that period.
    EXPECT_EQ(c.Period(c.Start(2)), 4);
}

TEST(BuildResiduals, SignZeroItemBecomesHundredWhereRead) {
    RunState st;
    // The sign 0 series reads 90 and 104, neither of them 100, so a reading passed through
    // unchanged would show up.
    SetRun(st, {{90, 0, 104, 0}, {100, 120, 0, 130}}, {0, 1}, {95, 100, 103, 110});
    BuildResiduals(st);
    // The comparison is exact because a sign 0 reading must become 100 itself, not a value that a
    // fit brings close to 100.
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 100.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 2), 0.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 3), 100.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 4), 0.0f);
}

// The pooled least-squares line and the residuals in each item's direction, checked against
// a fit in double precision.
TEST(BuildResiduals, MatchesDoubleLeastSquaresOnRandomData) {
    // The generator's sequence is fixed by the C++ standard, but the algorithm of
    // normal_distribution is left to the library, so the data may differ between standard
    // libraries.
    std::mt19937 gen(5);
    std::normal_distribution<float> noise(0.0f, 6.0f);
    for (int round = 0; round < 30; ++round) {
        const int ns = 2 + static_cast<int>(gen() % 8);
        const int np = 3 + static_cast<int>(gen() % 40);
        std::vector<float> latent(np);
        for (float& x : latent) x = noise(gen) * 2.0f;
        Rows rows(ns, std::vector<float>(np, 0.0f));
        std::vector<int> signs(ns);
        for (int i = 0; i < ns; ++i) {
            signs[i] = static_cast<int>(gen() % 3) - 1;
            // The condition t == i forces readings at cells (0,0) and (1,1) in every round, so the
            // fit has at least two readings in different periods. The other cells are filled about
            // one time in three.
            for (int t = 0; t < np; ++t)
                if (gen() % 3 == 0 || t == i) rows[i][t] = 100.0f + (signs[i] > 0 ? 0.8f : -0.8f) * latent[t] + noise(gen);
        }
        RunState st;
        SetRun(st, rows, signs, latent);

        // The reference works from rows, which BuildResiduals cannot change. A series of sign 0 is
        // reflected here like one of sign -1: a reading of 90 enters the fit as 110.
        double n = 0, sx = 0, sy = 0;
        for (int i = 0; i < ns; ++i)
            for (int t = 0; t < np; ++t)
                if (rows[i][t] != 0.0f) n += 1, sx += latent[t], sy += signs[i] > 0 ? rows[i][t] : 200.0 - rows[i][t];
        const double mx = sx / n, my = sy / n;
        // A second pass sums products of deviations from the means, which loses fewer digits than
        // subtracting large raw sums.
        double sxx = 0, sxy = 0;
        for (int i = 0; i < ns; ++i)
            for (int t = 0; t < np; ++t)
                if (rows[i][t] != 0.0f) {
                    const double y = signs[i] > 0 ? rows[i][t] : 200.0 - rows[i][t];
                    sxx += (latent[t] - mx) * (latent[t] - mx);
                    sxy += (latent[t] - mx) * (y - my);
                }
        const double slope = sxy / sxx, intercept = my - slope * mx;

        BuildResiduals(st);
        const std::string where = "round " + std::to_string(round);
        // ASSERT ends the test on a wrong line, which would otherwise be reported again for nearly
        // every cell.
        ASSERT_NEAR(st.Est.RegressionSlope, slope, 2e-3) << where;
        ASSERT_NEAR(st.Est.RegressionIntercept, intercept, 2e-2) << where;
        for (int i = 0; i < ns; ++i)
            for (int t = 0; t < np; ++t) {
                const float v = rows[i][t];
                const double pred = slope * latent[t] + intercept;
                // For sign -1 the residual is taken on the reflected value and reflected back: 200
                // - ((200 - v) - pred + 100) = v + pred - 100. With v = 90 and pred = 105 that is
                // 95.
                const double expected = v == 0.0f     ? 0.0
                                        : signs[i] > 0 ? v - pred + 100.0
                                        : signs[i] < 0 ? v + pred - 100.0
                                                       : 100.0;
                EXPECT_NEAR(st.Series.SeriesMatrix(i + 1, t + 1), expected, 3e-2) << where << " cell " << i << "," << t;
            }
    }
}

TEST(BuildResiduals, ZeroVarianceFitUsesTheMean) {
    struct Case {
        const char* what;
        Rows rows;
        std::vector<float> latent;
        float mean;  // of the cell values
    };
    // In the first case the latent values do not vary, and the mean is (90 + 110 + 100 + 120) / 4
    // = 105. In the second the latent values vary but the readings do not, so the slope is 0 and
    // the line is flat at 104.
    const Case cases[] = {
        {"latent equal at every cell", {{90, 0, 110}, {100, 120, 0}}, {50, 50, 50}, 105.0f},
        {"cell values all equal", {{104, 104, 0}, {0, 104, 104}}, {90, 100, 115}, 104.0f},
    };
    for (const Case& c : cases) {
        RunState st;
        SetRun(st, c.rows, {1, 1}, c.latent);
        BuildResiduals(st);
        EXPECT_EQ(st.Est.RegressionSlope, 0.0f) << c.what;
        EXPECT_EQ(st.Est.RegressionIntercept, c.mean) << c.what;
        for (int i = 1; i <= 2; ++i)
            for (int t = 1; t <= 3; ++t) {
                const float v = c.rows[i - 1][t - 1];
                // Small whole numbers are exact in a float, so equality is fair here: a reading of
                // 90 gives 90 - 105 + 100 = 85.
                EXPECT_EQ(st.Series.SeriesMatrix(i, t), v == 0.0f ? 0.0f : v - c.mean + 100.0f) << c.what;
            }
    }
}

// With no reading a mean would be 0 / 0, so the line must come out as 0 and 0 and the cells must
// stay missing.
TEST(BuildResiduals, NoReadingsLeavesTheMatrix) {
    RunState st;
    SetRun(st, {{0, 0}, {0, 0}}, {1, -1}, {1, 2});
    BuildResiduals(st);
    EXPECT_EQ(st.Est.RegressionSlope, 0.0f);
    EXPECT_EQ(st.Est.RegressionIntercept, 0.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 0.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(2, 2), 0.0f);
}

// A residual of exactly 0 turns a reading into a missing one, and the next extraction sees
// the new pattern.
TEST(BuildResiduals, ZeroResidualBecomesMissingForTheNextExtraction) {
    // Equal latent values: the fit is the mean 120, so 20 becomes 20 - 120 + 100 = 0.
    RunState st, reference;
    // Both runs get the same data, but only st goes through ExtractDimension before the residuals
    // are taken. An index that still counted the vanished reading would make st differ from
    // reference later.
    for (RunState* s : {&st, &reference}) {
        SetRun(*s, {{20, 220, 0}, {0, 110, 130}}, {1, 1}, {7, 7, 7});
    }
    ExtractDimension(st);  // builds the index for the first dimension
    ASSERT_TRUE(st.Est.Index.Built);
    for (RunState* s : {&st, &reference}) {
        // Sets column 3 to the same values in both runs, whatever the extraction has done to that
        // column in st.
        for (int t = 1; t <= 3; ++t) s->Est.Latent(3, t) = 7.0f;
        BuildResiduals(*s);
    }
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 0.0f);
    // 220 - 120 + 100 = 200, so the other reading of series 1 survives and only the cell in period
    // 1 goes missing.
    EXPECT_EQ(st.Series.SeriesMatrix(1, 2), 200.0f);
    ExtractDimension(st);
    ExtractDimensionLiteral(reference);
    // Comparing bit patterns is stricter than comparing floats: 0 and -0 count as different, and
    // equal NaN patterns count as the same.
    for (int c = 1; c <= 3; ++c)
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(st.Est.Latent(c, t)), std::bit_cast<std::uint32_t>(reference.Est.Latent(c, t)));
    EXPECT_EQ(st.Est.DyadsPerPeriod(1), 0);  // period 1 has lost its only reading
}

// Latent values whose sums of squares leave the float range give no line: before, the fit fell
// back on the mean as if the latent values were all equal.
TEST(RegressOnLatent, SumsBeyondTheFloatRangeEndTheRun) {
    RunState st;
    st.Settings.NumDimensions = 2;
    // The cell arrays are filled by hand, so RegressOnLatent is tested without BuildResiduals
    // gathering the readings.
    st.Est.CellValue.Redim(3);
    st.Est.CellLatent.Redim(1, 3);
    // The square of 3e19 is 9e38, beyond the largest float of about 3.4e38. The squared deviations
    // from the mean 2e19 add up to only 2e38, so it is the raw squares that overflow.
    const float x[] = {1e19f, 3e19f, 2e19f};
    for (int k = 1; k <= 3; ++k) {
        st.Est.CellLatent(1, k) = x[k - 1];
        st.Est.CellValue(k) = 90.0f + 10.0f * static_cast<float>(k);
    }
    try {
        RegressOnLatent(st, 3);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        // Calling rfind with position 0 tests whether the text begins this way. The prefix stops
        // before the printed figure, so the test does not depend on how that is formatted.
        EXPECT_EQ(f.Text().rfind("Overflow: the sum of squares of the first dimension's estimates over the readings is ", 0),
                  0u)
            << f.Text();
        EXPECT_NE(f.Text().find("in the fit of the readings to the first dimension before the second."),
                  std::string::npos);
    }
}

TEST(RegressOnLatent, HandWorkedLine) {
    // x 1..4, y 2, 4, 5, 8: slope 9.5 / 5 = 1.9, intercept 4.75 - 1.9 * 2.5 = 0.
    RunState st;
    st.Settings.NumDimensions = 2;
    st.Est.CellValue.Redim(5);
    st.Est.CellLatent.Redim(1, 5);
    // The fifth point, (100, -100), lies so far off the line that counting it would turn the slope
    // negative.
    const float x[] = {1, 2, 3, 4, 100};
    const float y[] = {2, 4, 5, 8, -100};
    for (int k = 1; k <= 5; ++k) {
        st.Est.CellLatent(1, k) = x[k - 1];
        st.Est.CellValue(k) = y[k - 1];
    }
    RegressOnLatent(st, 4);  // the fifth cell lies beyond count
    EXPECT_NEAR(st.Est.RegressionSlope, 1.9f, 1e-6f);
    EXPECT_NEAR(st.Est.RegressionIntercept, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace serix
