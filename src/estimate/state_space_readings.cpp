// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/state_space_readings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "estimate/extract_dimension.h"
#include "estimate/state_space_pass.h"
#include "estimate/state_space_smoother.h"

namespace serix {

namespace {

// Rounds of regressions and smoothing: fewer leave the first regression's pull towards the
// averaged column, more fit the items' own movement as the latent series' (both measured worse).
constexpr int kRounds = 5;
constexpr double kSettled = 1e-6;
// A pseudo-reading that pulls each series' noise variance towards the pooled one: a series read
// in three periods has one degree of freedom of its own.
constexpr double kPriorReadings = 1.0;
// A pseudo-spread of the latent series added to each series' own: a series read where the
// estimate hardly moves would otherwise get a slope, and a weight, out of all proportion.
constexpr double kSlopeRidge = 0.5;

// The column standardized into g; false without spread.
bool Standardize(const double* x, int np, double* g, double& mean, double& sd) {
    mean = 0.0;
    for (int t = 0; t < np; ++t) mean += x[t];
    mean /= np;
    double ss = 0.0;
    for (int t = 0; t < np; ++t) ss += (x[t] - mean) * (x[t] - mean);
    sd = std::sqrt(ss / np);
    if (!(sd > 0.0) || !std::isfinite(sd)) return false;
    for (int t = 0; t < np; ++t) g[t] = (x[t] - mean) / sd;
    return true;
}

// Each series' readings regressed on g; false when no series leaves a residual to pool.
bool RegressSeries(const SeriesCells& cells, const double* g, SeriesLine* line) {
    const int ns = cells.NumSeries();
    double pooledSquares = 0.0, pooledDegrees = 0.0;
    for (int i = 1; i <= ns; ++i) {
        const int first = cells.Start(i), last = cells.Start(i + 1);
        const int k = last - first;
        SeriesLine& l = line[i - 1];
        l = {0.0, 0.0, 0.0};
        if (k < 2) continue;
        double mg = 0.0, mv = 0.0;
        for (int q = first; q < last; ++q) {
            mg += g[cells.Period(q) - 1];
            mv += cells.Value(q);
        }
        mg /= k;
        mv /= k;
        double sxx = 0.0, sxy = 0.0, syy = 0.0;
        for (int q = first; q < last; ++q) {
            const double dx = g[cells.Period(q) - 1] - mg, dy = cells.Value(q) - mv;
            sxx += dx * dx;
            sxy += dx * dy;
            syy += dy * dy;
        }
        if (!(sxx > 0.0)) continue;
        l.slope = sxy / (sxx + kSlopeRidge);
        l.offset = mv - l.slope * mg;
        // The residual sum of squares, for now.
        l.noise = std::max(0.0, syy - 2.0 * l.slope * sxy + l.slope * l.slope * sxx);
        if (k > 2) {
            pooledSquares += l.noise;
            pooledDegrees += k - 2;
        }
    }
    const double pooled = pooledDegrees > 0.0 ? pooledSquares / pooledDegrees : 0.0;
    if (!(pooled > 0.0) || !std::isfinite(pooled)) return false;
    for (int i = 1; i <= ns; ++i) {
        SeriesLine& l = line[i - 1];
        const int k = cells.Start(i + 1) - cells.Start(i);
        if (l.slope != 0.0) l.noise = (l.noise + kPriorReadings * pooled) / (k - 2 + kPriorReadings);
    }
    return true;
}

// Each period's readings combined into one reading of g, y[t], and its precision w[t].
void CombineReadings(const SeriesCells& cells, const SeriesLine* line, int np, double* y, double* w) {
    std::fill(y, y + np, 0.0);
    std::fill(w, w + np, 0.0);
    for (int i = 1; i <= cells.NumSeries(); ++i) {
        const SeriesLine& l = line[i - 1];
        if (l.slope == 0.0) continue;
        for (int q = cells.Start(i); q < cells.Start(i + 1); ++q) {
            const int t = cells.Period(q) - 1;
            y[t] += l.slope * (cells.Value(q) - l.offset) / l.noise;
            w[t] += l.slope * l.slope / l.noise;
        }
    }
    for (int t = 0; t < np; ++t)
        if (w[t] > 0.0) y[t] /= w[t];
}

// The models fitted to the combined readings: in a band replicate that keeps the run's model, that
// model at the run's phi with the ratio fitted afresh (a replicate that could switch between the
// local level and the AR(1) model would show the choice's spread, not the estimate's); otherwise
// the model chosen by the likelihood.
StateSpaceFit FitReadings(const RunState& st, const double* y, const double* w, int np, double* work) {
    const std::size_t d = static_cast<std::size_t>(st.Settings.CurrentDimension - 1);
    if (st.HeldModels != nullptr && d < st.HeldModels->size()) {
        const PassSmoothing& held = (*st.HeldModels)[d];
        if (held.Model == "local level") return FitHeldModel(y, w, np, work, 1.0, StateSpaceModel::LocalLevel, 1.0);
        if (held.Model == "AR(1)")
            return FitHeldModel(y, w, np, work, 1.0, StateSpaceModel::AutoRegressive, static_cast<double>(held.Phi));
    }
    return FitStateSpace(y, w, np, work, 1.0);
}

}  // namespace

void SmoothOverReadings(RunState& st) {
    EstimationState& est = st.Est;
    est.SmoothingR = {};
    const int np = st.Settings.NumPeriods;
    if (np < 3) return;
    if (!ReadingIndexIsCurrent(st)) BuildReadingIndex(st);
    ReadingIndex& ix = est.Index;
    const SeriesCells& cells = ix.Cells;
    const int ns = cells.NumSeries();
    const std::size_t need = 4u * static_cast<std::size_t>(np) + StateSpaceWorkSize(np);
    if (ix.ReadingSmootherWork.size() < need) ix.ReadingSmootherWork.resize(need);
    if (ix.ReadingSmootherLines.size() < static_cast<std::size_t>(ns))
        ix.ReadingSmootherLines.resize(static_cast<std::size_t>(ns));
    double* column = ix.ReadingSmootherWork.data();
    double* g = column + np;
    double* y = g + np;
    double* w = y + np;
    double* work = w + np;
    SeriesLine* line = ix.ReadingSmootherLines.data();

    float* mean3 = est.Latent.Row(3);
    for (int t = 0; t < np; ++t) column[t] = mean3[t + 1];
    double mean = 0.0, sd = 0.0;
    // A flat average has nothing to smooth.
    if (!Standardize(column, np, g, mean, sd)) return;
    bool smoothed = false;
    StateSpaceFit fit;
    for (int round = 0; round < kRounds; ++round) {
        if (!RegressSeries(cells, g, line)) break;
        CombineReadings(cells, line, np, y, w);
        // The models are fitted to the first round's combined readings; the later rounds, whose
        // readings move little, are smoothed by the same fit (as accurate, at a fifth of the cost).
        if (round == 0) fit = FitReadings(st, y, w, np, work);
        if (!fit.Fitted) break;
        SmoothStateSpace(y, w, np, fit, work, y);
        double m = 0.0, s = 0.0;
        if (!Standardize(y, np, y, m, s)) break;
        double change = 0.0;
        for (int t = 0; t < np; ++t) change = std::max(change, std::fabs(y[t] - g[t]));
        std::copy(y, y + np, g);
        smoothed = true;
        if (change < kSettled) break;
    }
    if (!smoothed) {
        NoteStateSpaceOnce(st, NoteKind::StateSpaceUnchanged,
                           "The estimate of dimension " + std::to_string(st.Settings.CurrentDimension) +
                               " could not be smoothed over the readings (no series read in more than two periods "
                               "with a residual, or fewer than 3 periods read): it is the passes' average");
        return;
    }
    for (int t = 0; t < np; ++t) mean3[t + 1] = static_cast<float>(mean + sd * g[t]);
    est.SmoothingR = {fit.Model == StateSpaceModel::LocalLevel ? "local level" : "AR(1)", static_cast<float>(fit.Phi),
                      fit.Ratio};
}

}  // namespace serix
