// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Kalman filter and fixed-interval smoother for one latent column read as a noisy series: the
// value y[t] of a period of weight n[t] > 0 (the number of series read in it, or the precision of
// a combined reading) is a reading of a latent level with variance h / n[t]; periods with
// n[t] = 0 are missing. Two models, each with the noise scale h
// concentrated out of the likelihood:
//   local level:  x[t] = x[t-1] + e[t],        var e = ratio * h, started at the first reading;
//   AR(1):        x[t] = phi * x[t-1] + e[t],  on the column centred on its readings' mean,
//                 started from the stationary distribution.
// Plain C++, double precision throughout; nothing here allocates but a grid store handed in,
// when it is first made for more periods than it holds.
#include <cstddef>
#include <vector>

namespace serix {

enum class StateSpaceModel { LocalLevel, AutoRegressive };

struct StateSpaceFit {
    bool Fitted = false;  // false: fewer than 3 readings, no spread, or a likelihood that is not finite
    StateSpaceModel Model = StateSpaceModel::LocalLevel;
    double Phi = 1.0;     // 1 for the local level
    double Ratio = 0.0;   // signal-to-noise ratio: state variance / h
    double LogLik = 0.0;  // profile log-likelihood at the fit
};

// The search range of the ratio and the AR(1) grid.
inline constexpr double kMinRatio = 1e-4;
inline constexpr double kMaxRatio = 1e3;
inline constexpr double kLogRatioBracket = 1e-3;
inline constexpr int kRatioGridSize = 25;
inline constexpr double kPhiGrid[] = {0.0, 0.2, 0.4, 0.6, 0.8, 0.9, 0.95, 0.98, 0.995};
// The AR(1) model is chosen only when its log-likelihood beats the local level's by more than this.
inline constexpr double kModelChoiceMargin = 2.0;

// A noise scale from two estimates a and b of the same series (the forward and the backward pass):
// over consecutive periods read s < t, the mean of d^2 / (2 (1/n[s] + 1/n[t])) with d the change
// of a - b from s to t. That is h when their errors are independent and white; taken over changes,
// a slow drift of one pass against the other (the recursion's errors add up along a pass) counts
// for little. 0 with fewer than two periods read.
double NoiseScaleOfPair(const double* a, const double* b, const double* n, int np);

// Work storage for a series of np periods: 4 * np doubles.
inline std::size_t StateSpaceWorkSize(int np) { return 4u * static_cast<std::size_t>(np < 0 ? 0 : np); }

// Periods with readings (n[t] > 0) among y[0..np-1].
int ReadPeriods(const double* n, int np);

// The profile log-likelihood -(m ln(S/m) + D) / 2 of the model at (phi, ratio); for the local
// level (phi = 1) conditional on the first reading. With a known noise scale h (`scale` > 0) the
// log-likelihood at that h, -(m ln h + D + S/h) / 2. Not finite when it cannot be formed.
double StateSpaceLogLik(const double* y, const double* n, int np, StateSpaceModel model, double phi, double ratio,
                        double* work, double scale = 0.0);

// The local level alone: its ratio by golden section over ln ratio in [ln kMinRatio, ln kMaxRatio].
StateSpaceFit FitLocalLevel(const double* y, const double* n, int np, double* work, double scale = 0.0);

// The local level's ratio by golden section over ln ratio; then the AR(1) model by its grid and a
// golden section around the best cell; the AR(1) fit when it beats the local level by more than
// kModelChoiceMargin. The AR(1) filter's variances depend on the counts alone: with a grid store
// the grid's are kept in it for the counts last seen and reused while they are the same (the
// passes of one dimension), the same fit to the last bit as without.
StateSpaceFit FitStateSpace(const double* y, const double* n, int np, double* work, double scale = 0.0,
                            std::vector<double>* grid = nullptr);

// The smoothed levels of the fitted model into out[0..np-1] (out may be y). Periods before the
// first reading take the first reading's smoothed level under the local level.
void SmoothStateSpace(const double* y, const double* n, int np, const StateSpaceFit& fit, double* work, double* out);

}  // namespace serix
