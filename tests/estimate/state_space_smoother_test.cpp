// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "estimate/state_space_smoother.h"

namespace serix {
namespace {

// The smoothed levels as the solution of the penalized least squares that the Gaussian model's
// posterior mode solves: minimize sum n[t] (z[t] - x[t])^2 + (1/ratio) [start (1 - phi^2) x[0]^2
// + sum (x[t] - phi x[t-1])^2], by plain Gaussian elimination of its normal equations. With
// phi = 1 and no start term this is the local level with a flat prior on its first level.
std::vector<double> PenalizedLevels(const std::vector<double>& z, const std::vector<double>& n, double phi,
                                    double ratio, bool start) {
    const std::size_t T = z.size();
    std::vector<std::vector<double>> a(T);
    for (std::vector<double>& row : a) row.assign(T + 1, 0.0);
    const double w = 1.0 / ratio;
    for (std::size_t t = 0; t < T; ++t) {
        a[t][t] += n[t];
        a[t][T] += n[t] * z[t];
    }
    if (start) a[0][0] += w * (1.0 - phi * phi);
    for (std::size_t t = 1; t < T; ++t) {
        a[t][t] += w;
        a[t - 1][t - 1] += w * phi * phi;
        a[t][t - 1] -= w * phi;
        a[t - 1][t] -= w * phi;
    }
    for (std::size_t c = 0; c < T; ++c)
        for (std::size_t r = c + 1; r < T; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= T; ++k) a[r][k] -= f * a[c][k];
        }
    std::vector<double> x(T);
    for (std::size_t r = T; r-- > 0;) {
        double s = a[r][T];
        for (std::size_t k = r + 1; k < T; ++k) s -= a[r][k] * x[k];
        x[r] = s / a[r][r];
    }
    return x;
}

struct SmoothCase {
    const char* name;
    std::vector<double> y;
    std::vector<double> n;
    StateSpaceModel model;
    double phi, ratio;
};

TEST(StateSpaceSmoother, SmoothedLevelsMatchTheClosedForm) {
    const std::vector<SmoothCase> cases = {
        {"three readings", {1.0, 3.0, 2.0}, {1, 1, 1}, StateSpaceModel::LocalLevel, 1.0, 0.5},
        {"weighted by counts", {100.0, 104.0, 97.0, 101.0, 99.0}, {1, 4, 2, 1, 3}, StateSpaceModel::LocalLevel, 1.0,
         0.2},
        {"missing periods, before and between", {7.0, 100.0, 104.0, 0.0, 96.0, 102.0},
         {0, 2, 1, 0, 1, 2}, StateSpaceModel::LocalLevel, 1.0, 3.0},
        {"a small ratio draws towards a line", {1.0, 5.0, 2.0, 6.0}, {1, 1, 1, 1}, StateSpaceModel::LocalLevel, 1.0,
         1e-3},
        {"AR(1)", {98.0, 103.0, 101.0, 95.0, 100.0}, {2, 1, 3, 1, 2}, StateSpaceModel::AutoRegressive, 0.6, 0.8},
        {"AR(1) with a gap", {98.0, 103.0, 0.0, 95.0, 100.0}, {2, 1, 0, 1, 2}, StateSpaceModel::AutoRegressive, 0.9,
         0.3},
    };
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int np = static_cast<int>(c.y.size());
        std::vector<double> work(StateSpaceWorkSize(np)), out(c.y.size());
        StateSpaceFit fit;
        fit.Fitted = true;
        fit.Model = c.model;
        fit.Phi = c.phi;
        fit.Ratio = c.ratio;
        SmoothStateSpace(c.y.data(), c.n.data(), np, fit, work.data(), out.data());

        const bool ar = c.model == StateSpaceModel::AutoRegressive;
        double centre = 0.0;
        int read = 0;
        for (int t = 0; t < np; ++t)
            if (c.n[static_cast<std::size_t>(t)] > 0) {
                centre += c.y[static_cast<std::size_t>(t)];
                ++read;
            }
        centre = ar ? centre / read : 0.0;
        std::vector<double> z(c.y);
        for (double& v : z) v -= centre;
        const std::vector<double> x = PenalizedLevels(z, c.n, c.phi, c.ratio, ar);
        for (int t = 0; t < np; ++t)
            EXPECT_NEAR(out[static_cast<std::size_t>(t)], x[static_cast<std::size_t>(t)] + centre, 1e-9) << "period " << t;
    }
}

TEST(StateSpaceSmoother, ThreeReadingsOfTheLocalLevelByHand) {
    // Ratio 1, one series a period, the first reading fixing the start.
    const std::vector<double> y = {1.0, 3.0, 2.0};
    const std::vector<double> n = {1, 1, 1};
    std::vector<double> work(StateSpaceWorkSize(3)), out(3);
    StateSpaceFit fit;
    fit.Fitted = true;
    fit.Ratio = 1.0;
    SmoothStateSpace(y.data(), n.data(), 3, fit, work.data(), out.data());
    // By hand: P1 = 1; P2- = 2, K2 = 2/3, a2 = 7/3, P2 = 2/3; P3- = 5/3, K3 = 5/8, a3 = 7/3 - 5/24 = 17/8;
    // smoothed x2 = 7/3 + (2/3)/(5/3) (17/8 - 7/3) = 9/4; x1 = 1 + (1/2)(9/4 - 1) = 13/8.
    EXPECT_NEAR(out[2], 17.0 / 8.0, 1e-12);
    EXPECT_NEAR(out[1], 9.0 / 4.0, 1e-12);
    EXPECT_NEAR(out[0], 13.0 / 8.0, 1e-12);
}

// A normal draw by Box-Muller from the generator's own bits: the same numbers everywhere.
double Normal(std::mt19937& gen) {
    const double u1 = (static_cast<double>(gen()) + 1.0) / 4294967297.0;
    const double u2 = static_cast<double>(gen()) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

TEST(StateSpaceSmoother, TheLikelihoodRecoversAKnownRatio) {
    // Local levels with a known ratio, read by 1 to 4 series a period, a few periods not read.
    for (const double truth : {0.05, 0.5, 2.0}) {
        SCOPED_TRACE(truth);
        std::mt19937 gen(20270101u + static_cast<unsigned>(truth * 100));
        const int np = 800, draws = 50;
        std::vector<double> logs;
        int withinTwo = 0;
        for (int k = 0; k < draws; ++k) {
            std::vector<double> y(np), work(StateSpaceWorkSize(np));
            std::vector<double> n(np);
            double level = 100.0;
            for (int t = 0; t < np; ++t) {
                level += std::sqrt(truth) * Normal(gen);
                n[static_cast<std::size_t>(t)] = gen() % 10 == 0 ? 0 : 1 + static_cast<int>(gen() % 4);
                const int m = n[static_cast<std::size_t>(t)];
                y[static_cast<std::size_t>(t)] = m > 0 ? level + Normal(gen) / std::sqrt(m) : 0.0;
            }
            const StateSpaceFit fit = FitLocalLevel(y.data(), n.data(), np, work.data());
            ASSERT_TRUE(fit.Fitted);
            logs.push_back(std::log(fit.Ratio / truth));
            if (fit.Ratio > truth / 2 && fit.Ratio < truth * 2) ++withinTwo;
        }
        std::sort(logs.begin(), logs.end());
        EXPECT_LT(std::fabs(logs[draws / 2]), std::log(1.25)) << "median estimate off by more than 25 %";
        EXPECT_GE(withinTwo, 47) << "of 50 draws within a factor of 2";
    }
}

TEST(StateSpaceSmoother, ModelChoiceFollowsTheData) {
    // A slowly wandering level picks the local level; a series that returns fast to its mean, read
    // closely, is better told by the AR(1) model.
    std::mt19937 gen(7u);
    const int np = 400;
    std::vector<double> walk(np), ar(np), work(StateSpaceWorkSize(np));
    std::vector<double> n(np, 4);
    double a = 100.0, b = 0.0;
    for (int t = 0; t < np; ++t) {
        a += 0.3 * Normal(gen);
        b = 0.3 * b + 2.0 * Normal(gen);
        walk[static_cast<std::size_t>(t)] = a + Normal(gen) / 2.0;
        ar[static_cast<std::size_t>(t)] = 100.0 + b + Normal(gen) / 2.0;
    }
    const StateSpaceFit w = FitStateSpace(walk.data(), n.data(), np, work.data());
    ASSERT_TRUE(w.Fitted);
    EXPECT_EQ(w.Model, StateSpaceModel::LocalLevel);
    EXPECT_EQ(w.Phi, 1.0);
    const StateSpaceFit r = FitStateSpace(ar.data(), n.data(), np, work.data());
    ASSERT_TRUE(r.Fitted);
    EXPECT_EQ(r.Model, StateSpaceModel::AutoRegressive);
    EXPECT_LE(r.Phi, 0.6);
    EXPECT_GT(r.LogLik, StateSpaceLogLik(ar.data(), n.data(), np, StateSpaceModel::LocalLevel, 1.0,
                                         FitLocalLevel(ar.data(), n.data(), np, work.data()).Ratio, work.data()) +
                            kModelChoiceMargin);
}

// A model held from another fit is kept whatever the data say: the AR(1) model at the held phi
// on a series the free choice calls a local level, its ratio the likelihood's maximum at that phi;
// the local level held on a series the free choice calls AR(1), fitted as FitLocalLevel fits it.
TEST(StateSpaceSmoother, AHeldModelKeepsItsPhiAndFitsItsRatio) {
    std::mt19937 gen(7u);
    const int np = 400;
    std::vector<double> walk(np), ar(np), work(StateSpaceWorkSize(np));
    std::vector<double> n(np, 4);
    double a = 100.0, b = 0.0;
    for (int t = 0; t < np; ++t) {
        a += 0.3 * Normal(gen);
        b = 0.3 * b + 2.0 * Normal(gen);
        walk[static_cast<std::size_t>(t)] = a + Normal(gen) / 2.0;
        ar[static_cast<std::size_t>(t)] = 100.0 + b + Normal(gen) / 2.0;
    }
    ASSERT_EQ(FitStateSpace(walk.data(), n.data(), np, work.data()).Model, StateSpaceModel::LocalLevel);
    ASSERT_EQ(FitStateSpace(ar.data(), n.data(), np, work.data()).Model, StateSpaceModel::AutoRegressive);

    const StateSpaceFit held =
        FitHeldModel(walk.data(), n.data(), np, work.data(), 0.0, StateSpaceModel::AutoRegressive, 0.4);
    ASSERT_TRUE(held.Fitted);
    EXPECT_EQ(held.Model, StateSpaceModel::AutoRegressive);
    EXPECT_EQ(held.Phi, 0.4);
    EXPECT_DOUBLE_EQ(held.LogLik, StateSpaceLogLik(walk.data(), n.data(), np, StateSpaceModel::AutoRegressive, 0.4,
                                                   held.Ratio, work.data()));
    for (double lr = std::log(kMinRatio); lr <= std::log(kMaxRatio); lr += 0.25)
        EXPECT_GE(held.LogLik + 1e-6, StateSpaceLogLik(walk.data(), n.data(), np, StateSpaceModel::AutoRegressive,
                                                       0.4, std::exp(lr), work.data()))
            << lr;

    const StateSpaceFit level =
        FitHeldModel(ar.data(), n.data(), np, work.data(), 0.0, StateSpaceModel::LocalLevel, 0.4);
    const StateSpaceFit free = FitLocalLevel(ar.data(), n.data(), np, work.data());
    ASSERT_TRUE(level.Fitted);
    EXPECT_EQ(level.Model, StateSpaceModel::LocalLevel);
    EXPECT_EQ(level.Phi, 1.0);
    EXPECT_EQ(level.Ratio, free.Ratio);

    const std::vector<double> flat(np, 50.0);
    EXPECT_FALSE(FitHeldModel(flat.data(), n.data(), np, work.data(), 0.0, StateSpaceModel::AutoRegressive, 0.4).Fitted);
}

TEST(StateSpaceSmoother, TheNoiseScaleOfTwoPassesComesFromTheirChangesFromPeriodToPeriod) {
    // a - b: 0, 2, -1 in the periods read (the third, unread, takes no part), read by 3, 2 and 4.
    const std::vector<double> a = {100.0, 102.0, 55.0, 99.0}, b = {100.0, 100.0, 0.0, 100.0};
    const std::vector<double> n = {3, 2, 0, 4};
    const double first = 4.0 / (2.0 * (1.0 / 3 + 1.0 / 2)), second = 9.0 / (2.0 * (1.0 / 2 + 1.0 / 4));
    EXPECT_DOUBLE_EQ(NoiseScaleOfPair(a.data(), b.data(), n.data(), 4), (first + second) / 2.0);
    // Passes that differ by a constant, or by a steady drift, have no noise between them.
    const std::vector<double> shifted = {103.0, 105.0, 58.0, 102.0};
    EXPECT_EQ(NoiseScaleOfPair(a.data(), shifted.data(), n.data(), 4), 0.0);
    const std::vector<double> one = {0, 0, 0, 5};
    EXPECT_EQ(NoiseScaleOfPair(a.data(), b.data(), one.data(), 4), 0.0);
    // White noise of variance h / n in each pass: the scale comes out near h.
    std::mt19937 gen(5u);
    const int np = 4000;
    std::vector<double> x(np), y(np);
    std::vector<double> counts(np);
    for (int t = 0; t < np; ++t) {
        counts[static_cast<std::size_t>(t)] = 1 + static_cast<int>(gen() % 4);
        const double sd = std::sqrt(2.5 / counts[static_cast<std::size_t>(t)]);
        const double level = 0.01 * t;
        x[static_cast<std::size_t>(t)] = level + sd * Normal(gen);
        y[static_cast<std::size_t>(t)] = level + 0.002 * t + sd * Normal(gen);
    }
    EXPECT_NEAR(NoiseScaleOfPair(x.data(), y.data(), counts.data(), np), 2.5, 0.15);
}

TEST(StateSpaceSmoother, AKnownNoiseScaleFixesTheRatioThatTheLikelihoodAloneCannotTell) {
    // A white signal read through white noise: with the noise scale known, the fitted ratio is the
    // signal's variance over it (here 1 / 0.25 per series read at n = 4: ratio 1 / 1 = 1).
    std::mt19937 gen(11u);
    const int np = 2000;
    std::vector<double> y(np), work(StateSpaceWorkSize(np));
    std::vector<double> n(np, 4);
    for (int t = 0; t < np; ++t) y[static_cast<std::size_t>(t)] = 100.0 + Normal(gen) + Normal(gen) / 2.0;
    const StateSpaceFit fit = FitStateSpace(y.data(), n.data(), np, work.data(), 1.0);
    ASSERT_TRUE(fit.Fitted);
    EXPECT_EQ(fit.Model, StateSpaceModel::AutoRegressive);
    EXPECT_LE(fit.Phi, 0.2);
    EXPECT_GT(fit.Ratio, 0.7);
    EXPECT_LT(fit.Ratio, 1.4);
}

TEST(StateSpaceSmoother, UnfittableColumnsAreRefused) {
    struct Case {
        const char* name;
        std::vector<double> y;
        std::vector<double> n;
    };
    const std::vector<Case> cases = {
        {"two readings", {100.0, 0.0, 104.0, 0.0}, {1, 0, 3, 0}},
        {"one reading", {100.0, 90.0, 80.0}, {0, 2, 0}},
        {"no spread", {100.0, 100.0, 100.0, 100.0}, {1, 2, 1, 5}},
        {"no spread among the readings", {100.0, 3.0, 100.0, 100.0}, {1, 0, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int np = static_cast<int>(c.y.size());
        std::vector<double> work(StateSpaceWorkSize(np));
        EXPECT_FALSE(FitStateSpace(c.y.data(), c.n.data(), np, work.data()).Fitted);
        EXPECT_FALSE(FitLocalLevel(c.y.data(), c.n.data(), np, work.data()).Fitted);
    }
}

}  // namespace
}  // namespace serix
