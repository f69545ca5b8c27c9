// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/state_space_smoother.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace serix {

namespace {

constexpr double kNotFinite = std::numeric_limits<double>::quiet_NaN();

// The filter's stored moments, each np long: filtered mean and variance, predicted mean and
// variance (all in units of h).
struct Moments {
    double* filtered;
    double* filteredVar;
    double* predicted;
    double* predictedVar;
    explicit Moments(double* work, int np)
        : filtered(work), filteredVar(work + np), predicted(work + 2 * np), predictedVar(work + 3 * np) {}
};

// The sum of logarithms of positive variances taken as the logarithm of products of up to eight
// of them: one logarithm in eight, which is most of a fit's cost otherwise. Eight factors between
// 1e-38 and 1e38 keep a product inside a double's range, and the variances here lie far inside
// that (the ratios are bounded and the noise is 1/n); the filter and the grid sum in the same
// blocks, so their likelihoods agree to the last bit.
class LogSum {
public:
    void Add(double f) {
        product_ *= f;
        if (++pending_ == 8) {
            sum_ += std::log(product_);
            product_ = 1.0;
            pending_ = 0;
        }
    }
    double Total() const { return pending_ > 0 ? sum_ + std::log(product_) : sum_; }

private:
    double sum_ = 0.0;
    double product_ = 1.0;
    int pending_ = 0;
};

struct Innovations {
    double squares = 0.0;  // S: sum of squared standardized innovations
    double logVar = 0.0;   // D: sum of log innovation variances
    int count = 0;         // m
};

int FirstRead(const double* n, int np) {
    for (int t = 0; t < np; ++t)
        if (n[t] > 0) return t;
    return np;
}

double ReadMean(const double* y, const double* n, int np) {
    double sum = 0.0;
    int m = 0;
    for (int t = 0; t < np; ++t)
        if (n[t] > 0) {
            sum += y[t];
            ++m;
        }
    return m > 0 ? sum / m : 0.0;
}

// The filter from `from` on, the state before `from` given as predicted (mean, variance); with
// `diffuse` the reading at `from` fixes the state outright and is not counted as an innovation.
// Without Store only the likelihood is wanted (a search's evaluations): the moments are carried,
// not kept, with the same operations.
template <bool Store>
Innovations Filter(const double* y, const double* n, int np, double phi, double ratio, double centre, int from,
                   double mean, double var, bool diffuse, const Moments& mo) {
    Innovations in;
    LogSum logVar;
    for (int t = from; t < np; ++t) {
        if (t > from) {
            mean = phi * mean;
            var = phi * phi * var + ratio;
        }
        if constexpr (Store) {
            mo.predicted[t] = mean;
            mo.predictedVar[t] = var;
        }
        if (n[t] > 0) {
            const double noise = 1.0 / n[t];
            const double z = y[t] - centre;
            if (t == from && diffuse) {
                mean = z;
                var = noise;
            } else {
                const double f = var + noise;
                const double v = z - mean;
                in.squares += v * v / f;
                logVar.Add(f);
                ++in.count;
                mean = mean + var / f * v;
                var = var * noise / f;
            }
        }
        if constexpr (Store) {
            mo.filtered[t] = mean;
            mo.filteredVar[t] = var;
        }
    }
    in.logVar = logVar.Total();
    return in;
}

// Runs the filter of the model and returns where it started.
template <bool Store>
int RunFilter(const double* y, const double* n, int np, StateSpaceModel model, double phi, double ratio,
              const Moments& mo, Innovations& in, double& centre) {
    if (model == StateSpaceModel::LocalLevel) {
        centre = 0.0;
        const int first = FirstRead(n, np);
        in = Filter<Store>(y, n, np, 1.0, ratio, 0.0, first, 0.0, 0.0, true, mo);
        return first;
    }
    centre = ReadMean(y, n, np);
    in = Filter<Store>(y, n, np, phi, ratio, centre, 0, 0.0, ratio / (1.0 - phi * phi), false, mo);
    return 0;
}

// With a known noise scale h the log-likelihood -(m ln h + D + S / h) / 2, else h concentrated out.
double ProfileLogLik(const Innovations& in, double scale) {
    if (in.count < 1 || !(in.squares > 0.0) || !std::isfinite(in.squares) || !std::isfinite(in.logVar))
        return kNotFinite;
    const double m = in.count;
    if (scale > 0.0) return -(m * std::log(scale) + in.logVar + in.squares / scale) / 2.0;
    return -(m * std::log(in.squares / m) + in.logVar) / 2.0;
}

// Not finite compares below everything, so a search moves away from it.
bool Better(double a, double b) { return std::isfinite(a) && (!std::isfinite(b) || a > b); }

// Golden section for the maximum of f over [lo, hi], down to a bracket of kLogRatioBracket.
template <class F>
double GoldenMax(F f, double lo, double hi, double& best) {
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = lo, b = hi;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = f(c), fd = f(d);
    while (b - a > kLogRatioBracket) {
        if (Better(fc, fd)) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    const double x = (a + b) / 2.0;
    best = f(x);
    // The ends of the final bracket were evaluated; keep the best of the three.
    if (Better(fc, best)) {
        best = fc;
        return c;
    }
    if (Better(fd, best)) {
        best = fd;
        return d;
    }
    return x;
}

}  // namespace

double NoiseScaleOfPair(const double* a, const double* b, const double* n, int np) {
    double sum = 0.0;
    int m = 0;
    int previous = -1;
    for (int t = 0; t < np; ++t)
        if (n[t] > 0) {
            if (previous >= 0) {
                const double d = (a[t] - b[t]) - (a[previous] - b[previous]);
                sum += d * d / (2.0 * (1.0 / n[t] + 1.0 / n[previous]));
                ++m;
            }
            previous = t;
        }
    return m > 0 ? sum / m : 0.0;
}

int ReadPeriods(const double* n, int np) {
    int m = 0;
    for (int t = 0; t < np; ++t)
        if (n[t] > 0) ++m;
    return m;
}

double StateSpaceLogLik(const double* y, const double* n, int np, StateSpaceModel model, double phi, double ratio,
                        double* work, double scale) {
    const Moments mo(work, np);
    Innovations in;
    double centre = 0.0;
    RunFilter<false>(y, n, np, model, phi, ratio, mo, in, centre);
    return ProfileLogLik(in, scale);
}

namespace {

constexpr int kGridCells = static_cast<int>(std::size(kPhiGrid)) * kRatioGridSize;
// The grid store: its period count, then the counts it was made for, then each cell's sum of
// log innovation variances, then each cell's innovation variance and gain per period read.
constexpr std::size_t kGridHeader = 1;
// Beyond this many doubles (32 MiB) the cells are worked out afresh at each fit.
constexpr std::size_t kMaxGridStore = std::size_t{1} << 22;

std::size_t StepsOffset(int np, int reads, int cell) {
    return kGridHeader + static_cast<std::size_t>(np) + kGridCells +
           2u * static_cast<std::size_t>(reads) * static_cast<std::size_t>(cell);
}

// The grid's ratios: exp of kRatioGridSize steps over [ln kMinRatio, ln kMaxRatio].
struct RatioRow {
    double log[kRatioGridSize];
    double value[kRatioGridSize];
    RatioRow() {
        const double lo = std::log(kMinRatio), hi = std::log(kMaxRatio);
        const double step = (hi - lo) / (kRatioGridSize - 1);
        for (int j = 0; j < kRatioGridSize; ++j) {
            log[j] = lo + step * j;
            value[j] = std::exp(log[j]);
        }
    }
};

// LogSum for every ratio of a row: the products are formed in the row's loop, which keeps that
// loop free of branches, and their logarithms taken after every eighth period read.
struct LogSums {
    double sum[kRatioGridSize] = {};
    double product[kRatioGridSize];
    int pending = 0;
    LogSums() { std::fill(std::begin(product), std::end(product), 1.0); }
    void Step() {
        if (++pending < 8) return;
        for (int j = 0; j < kRatioGridSize; ++j) {
            sum[j] += std::log(product[j]);
            product[j] = 1.0;
        }
        pending = 0;
    }
    double Total(int j) const { return pending > 0 ? sum[j] + std::log(product[j]) : sum[j]; }
};

// The AR(1) filter's variances at (phi, ratio) depend on the counts alone: per period read its
// innovation variance and gain into the cell's steps, for every ratio of the row side by side
// (independent chains, so their divisions overlap); each cell's sum of log innovation variances
// into logVar. The same operations in the same order as Filter, so the likelihood is the same to
// the last bit.
void ArVarianceRow(const double* n, int np, double phi, const RatioRow& ratios, double* const* steps,
                   double* logVar) {
    double var[kRatioGridSize];
    LogSums logs;
    for (int j = 0; j < kRatioGridSize; ++j) var[j] = ratios.value[j] / (1.0 - phi * phi);
    std::size_t at = 0;
    for (int t = 0; t < np; ++t) {
        if (t > 0)
            for (int j = 0; j < kRatioGridSize; ++j) var[j] = phi * phi * var[j] + ratios.value[j];
        if (n[t] > 0) {
            const double noise = 1.0 / n[t];
            for (int j = 0; j < kRatioGridSize; ++j) {
                const double f = var[j] + noise;
                steps[j][at] = f;
                steps[j][at + 1] = var[j] / f;
                logs.product[j] *= f;
                var[j] = var[j] * noise / f;
            }
            logs.Step();
            at += 2;
        }
    }
    for (int j = 0; j < kRatioGridSize; ++j) logVar[j] = logs.Total(j);
}

// The AR(1) log-likelihood of every ratio of the row, filtered side by side, when no grid store
// holds the variances: the same operations in the same order as Filter.
void ArLogLikRow(const double* y, const double* n, int np, double phi, double centre, const RatioRow& ratios,
                 int reads, double scale, double* lik) {
    double var[kRatioGridSize], mean[kRatioGridSize] = {}, squares[kRatioGridSize] = {};
    LogSums logs;
    for (int j = 0; j < kRatioGridSize; ++j) var[j] = ratios.value[j] / (1.0 - phi * phi);
    for (int t = 0; t < np; ++t) {
        if (t > 0)
            for (int j = 0; j < kRatioGridSize; ++j) {
                var[j] = phi * phi * var[j] + ratios.value[j];
                mean[j] = phi * mean[j];
            }
        if (n[t] > 0) {
            const double noise = 1.0 / n[t];
            const double z = y[t] - centre;
            for (int j = 0; j < kRatioGridSize; ++j) {
                const double f = var[j] + noise;
                const double v = z - mean[j];
                squares[j] += v * v / f;
                mean[j] = mean[j] + var[j] / f * v;
                logs.product[j] *= f;
                var[j] = var[j] * noise / f;
            }
            logs.Step();
        }
    }
    for (int j = 0; j < kRatioGridSize; ++j) {
        Innovations in;
        in.squares = squares[j];
        in.logVar = logs.Total(j);
        in.count = reads;
        lik[j] = ProfileLogLik(in, scale);
    }
}

// The AR(1) grid cells for these counts: from the store when it was made for them, else made
// into it; null when the store is missing or would be too large.
const double* GridSteps(const double* n, int np, std::vector<double>* grid) {
    if (grid == nullptr) return nullptr;
    const int reads = ReadPeriods(n, np);
    const std::size_t size = StepsOffset(np, reads, kGridCells);
    if (size > kMaxGridStore) return nullptr;
    std::vector<double>& g = *grid;
    if (g.size() >= size && g[0] == np && std::equal(n, n + np, g.begin() + kGridHeader)) return g.data();
    if (g.size() < size) g.resize(size);
    g[0] = np;
    std::copy(n, n + np, g.begin() + kGridHeader);
    const RatioRow ratios;
    int cell = 0;
    for (const double phi : kPhiGrid) {
        double* steps[kRatioGridSize];
        for (int j = 0; j < kRatioGridSize; ++j) steps[j] = g.data() + StepsOffset(np, reads, cell + j);
        ArVarianceRow(n, np, phi, ratios, steps, g.data() + kGridHeader + np + cell);
        cell += kRatioGridSize;
    }
    return g.data();
}

// The AR(1) log-likelihood from a cell's variances: only the level is filtered. Every
// innovation adds a square that is not negative, so once the likelihood with the squares so far
// is below `toBeat` (less a margin for the rounding of the logarithm) the cell cannot win and
// is left, returning what it has (below toBeat).
double ArLogLik(const double* y, const double* n, int np, double phi, double centre, const double* steps,
                double logVar, int reads, double scale, double toBeat) {
    const bool stop = std::isfinite(toBeat);
    const double below = toBeat - 1e-9 * (1.0 + std::fabs(toBeat));
    Innovations in;
    in.logVar = logVar;
    in.count = reads;
    double mean = 0.0;
    int k = 0;
    for (int t = 0; t < np; ++t) {
        if (t > 0) mean = phi * mean;
        if (n[t] > 0) {
            const double v = (y[t] - centre) - mean;
            in.squares += v * v / steps[0];
            mean = mean + steps[1] * v;
            steps += 2;
            if (stop && (++k & 15) == 0) {
                const double l = ProfileLogLik(in, scale);
                if (l < below) return l;
            }
        }
    }
    return ProfileLogLik(in, scale);
}

// At least 3 readings with some spread between them.
bool Fittable(const double* y, const double* n, int np) {
    if (ReadPeriods(n, np) < 3) return false;
    const double centre = ReadMean(y, n, np);
    double spread = 0.0;
    for (int t = 0; t < np; ++t)
        if (n[t] > 0) spread += (y[t] - centre) * (y[t] - centre);
    return spread > 0.0 && std::isfinite(spread);
}

// The model's ratio by golden section over ln ratio in [ln kMinRatio, ln kMaxRatio], phi held.
StateSpaceFit FitRatio(const double* y, const double* n, int np, double* work, double scale, StateSpaceModel model,
                       double phi) {
    StateSpaceFit fit;
    if (!Fittable(y, n, np)) return fit;
    double lik = kNotFinite;
    const double lr = GoldenMax(
        [&](double x) { return StateSpaceLogLik(y, n, np, model, phi, std::exp(x), work, scale); },
        std::log(kMinRatio), std::log(kMaxRatio), lik);
    if (std::isfinite(lik)) fit = {true, model, phi, std::exp(lr), lik};
    return fit;
}

}  // namespace

StateSpaceFit FitLocalLevel(const double* y, const double* n, int np, double* work, double scale) {
    return FitRatio(y, n, np, work, scale, StateSpaceModel::LocalLevel, 1.0);
}

StateSpaceFit FitStateSpace(const double* y, const double* n, int np, double* work, double scale,
                            std::vector<double>* grid) {
    StateSpaceFit fit;
    const StateSpaceFit level = FitLocalLevel(y, n, np, work, scale);
    if (!Fittable(y, n, np)) return fit;
    const double lo = std::log(kMinRatio), hi = std::log(kMaxRatio);
    const double levelLik = level.Fitted ? level.LogLik : kNotFinite;
    const double levelLog = std::log(level.Fitted ? level.Ratio : 1.0);

    const double step = (hi - lo) / (kRatioGridSize - 1);
    double bestLik = kNotFinite, bestPhi = 0.0, bestLog = lo;
    const double* cells = GridSteps(n, np, grid);
    const int reads = ReadPeriods(n, np);
    const double centre = ReadMean(y, n, np);
    const RatioRow ratios;
    int cell = 0;
    for (const double phi : kPhiGrid) {
        double lik[kRatioGridSize];
        if (!cells) ArLogLikRow(y, n, np, phi, centre, ratios, reads, scale, lik);
        for (int j = 0; j < kRatioGridSize; ++j, ++cell) {
            // From the store a cell is left once it cannot win, which chooses as its full
            // likelihood would.
            const double l = cells ? ArLogLik(y, n, np, phi, centre, cells + StepsOffset(np, reads, cell),
                                              cells[kGridHeader + np + cell], reads, scale, bestLik)
                                   : lik[j];
            if (Better(l, bestLik)) {
                bestLik = l;
                bestPhi = phi;
                bestLog = ratios.log[j];
            }
        }
    }
    double arLik = bestLik, arLog = bestLog;
    if (std::isfinite(bestLik)) {
        double refined = kNotFinite;
        const double x = GoldenMax(
            [&](double lr) {
                return StateSpaceLogLik(y, n, np, StateSpaceModel::AutoRegressive, bestPhi, std::exp(lr), work, scale);
            },
            std::max(lo, bestLog - step), std::min(hi, bestLog + step), refined);
        if (Better(refined, arLik)) {
            arLik = refined;
            arLog = x;
        }
    }

    if (std::isfinite(arLik) && (!std::isfinite(levelLik) || arLik > levelLik + kModelChoiceMargin)) {
        fit = {true, StateSpaceModel::AutoRegressive, bestPhi, std::exp(arLog), arLik};
    } else if (std::isfinite(levelLik)) {
        fit = {true, StateSpaceModel::LocalLevel, 1.0, std::exp(levelLog), levelLik};
    }
    return fit;
}

StateSpaceFit FitHeldModel(const double* y, const double* n, int np, double* work, double scale,
                           StateSpaceModel model, double phi) {
    return FitRatio(y, n, np, work, scale, model, model == StateSpaceModel::LocalLevel ? 1.0 : phi);
}

void SmoothStateSpace(const double* y, const double* n, int np, const StateSpaceFit& fit, double* work, double* out) {
    const Moments mo(work, np);
    Innovations in;
    double centre = 0.0;
    const int from = RunFilter<true>(y, n, np, fit.Model, fit.Phi, fit.Ratio, mo, in, centre);
    if (from >= np) return;
    // Rauch-Tung-Striebel: the smoothed level runs backwards from the last filtered one.
    double next = mo.filtered[np - 1];
    out[np - 1] = next + centre;
    for (int t = np - 2; t >= from; --t) {
        const double gain = mo.filteredVar[t] * fit.Phi / mo.predictedVar[t + 1];
        next = mo.filtered[t] + gain * (next - mo.predicted[t + 1]);
        out[t] = next + centre;
    }
    for (int t = 0; t < from; ++t) out[t] = out[from];
}

}  // namespace serix
