// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/reference_model.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace serix::testing::reference {
namespace {

using Matrix = std::vector<std::vector<double>>;  // [series][period], 0 = no reading

// Estimates latent series from survey records in plain double arithmetic. RunModel averages the
// records by series and year, standardizes them, and then alternates for each dimension between
// Extract, which builds a latent series from ratios of readings, and a pass over the items, whose
// correlations with that series become the next weights and signs. This goes on until the loadings
// settle or 100 iterations are done. BuildResiduals then overwrites the readings for the next
// dimension, so the dimensions must run in order. Throughout the matrix 0 marks a year without a
// reading.
struct Record {
    std::string name;
    int year = 0;
    double value = 0;
    double cases = 0;
};

// Reads up to the first blank line and throws on a record that does not split into four fields; of
// the date it keeps the year alone.
std::vector<Record> ParseRecords(const std::string& text) {
    std::vector<Record> records;
    std::istringstream in(text);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string s;
        while (std::getline(fields, s, ',')) f.push_back(s);
        if (f.size() != 4) throw std::runtime_error("model input: bad line " + line);
        Record r;
        r.name = f[0];
        r.year = std::stoi(f[1].substr(0, 4));
        r.value = std::stod(f[2]);
        r.cases = std::stod(f[3]);
        // A count of 0 would add nothing to the weighted sums and leave the year looking empty, so
        // such a record weighs as 1000 cases.
        if (r.cases == 0) r.cases = 1000;
        records.push_back(r);
    }
    return records;
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

// The recursion over one pass direction. forward: periods 2..T from the ones before; otherwise
// T-1..1 from the ones after, the last period seeded by the forward estimate.
void RecursionPass(const Matrix& x, const std::vector<double>& weight, const std::vector<int>& sign,
                   bool forward, std::vector<double>& latent) {
    const int T = static_cast<int>(latent.size());
    const int step = forward ? 1 : -1;
    // The pass starts next to the seeded end: index 1 going forward, T-2 going back. With a single
    // period the loop does not run in either direction and the seed stands.
    const int first = forward ? 1 : T - 2;
    for (int t = first; t >= 0 && t < T; t += step) {
        double sum = 0;
        int k = 0;
        // Only periods this pass has already settled serve as a base, so latent[s] is final when
        // it is read.
        const int sBegin = forward ? 0 : t + 1;
        const int sEnd = forward ? t : T;
        for (int s = sBegin; s < sEnd; ++s) {
            double total = 0, wsum = 0;
            int n = 0;
            for (size_t i = 0; i < x.size(); ++i) {
                const double a = x[i][t], b = x[i][s], w = weight[i];
                if (a == 0 || b == 0 || w == 0) continue;
                ++n;
                double r = a / b;
                // An item that runs against the latent series has its ratio turned over: a fall
                // from 50 to 40 gives 0.8, inverted 1.25, and with latent[s] = 100 it argues for
                // 125.
                if (sign[i] < 0) r = 1 / r;
                total += r * w * latent[s];
                wsum += w;
            }
            if (n > 0) {
                ++k;
                // The items are averaged by weight within one base period, but the base periods
                // then count equally: estimates of 110 and 120 give 115, however many items stand
                // behind each.
                sum += total / wsum;
            }
        }
        // With no item shared with a settled period, the neighbour's value is carried on.
        latent[t] = k > 0 ? sum / k : latent[t - step];
    }
}

// forward and backward stay on the scale of the starting value 100, and their correlation serves
// as the reliability; average is rescaled to the metric asked for.
struct Extraction {
    std::vector<double> forward, backward, average;
};

Extraction Extract(const Matrix& x, const std::vector<double>& weight, const std::vector<int>& sign, double metricMean,
                   double metricSD, int T) {
    Extraction e;
    e.forward.assign(T, 0);
    e.forward[0] = 100;
    RecursionPass(x, weight, sign, true, e.forward);
    e.backward.assign(T, 0);
    // Starting from the forward pass's last value puts both series on one level, so that their
    // mean makes sense; the forward pass must therefore come first.
    e.backward[T - 1] = e.forward[T - 1];
    RecursionPass(x, weight, sign, false, e.backward);
    e.average.resize(T);
    for (int t = 0; t < T; ++t) e.average[t] = (e.forward[t] + e.backward[t]) / 2;
    const double mean = Mean(e.average);
    double var = 0;
    for (double v : e.average) var += (v - mean) * (v - mean);
    const double sd = std::sqrt(var / T);
    // A linear rescaling: afterwards the average has mean metricMean and standard deviation
    // metricSD, the latter taken with divisor T.
    for (double& v : e.average) v = (v - mean) * metricSD / sd + metricMean;
    return e;
}

// Correlation of an item with the latent series over the item's periods with readings.
double MaskedCorrelation(const std::vector<double>& item, const std::vector<double>& latent) {
    double xs = 0, ys = 0;
    int n = 0;
    for (size_t t = 0; t < item.size(); ++t)
        if (item[t] != 0) {
            xs += item[t];
            // The latent mean also covers just the item's own periods, so both columns are centred
            // over the same set.
            ys += latent[t];
            ++n;
        }
    const double xm = xs / n, ym = ys / n;
    double xx = 0, yy = 0, xy = 0;
    for (size_t t = 0; t < item.size(); ++t)
        if (item[t] != 0) {
            const double dx = item[t] - xm, dy = latent[t] - ym;
            xx += dx * dx;
            yy += dy * dy;
            xy += dx * dy;
        }
    return xy / std::sqrt(xx * yy);
}

// Pearson correlation over every period; 99 when a column is constant.
double FullCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    const double am = Mean(a), bm = Mean(b);
    double aa = 0, bb = 0, ab = 0;
    for (size_t t = 0; t < a.size(); ++t) {
        aa += (a[t] - am) * (a[t] - am);
        bb += (b[t] - bm) * (b[t] - bm);
        ab += (a[t] - am) * (b[t] - bm);
    }
    if (aa * bb <= 0) return 99;
    return ab / std::sqrt(aa * bb);
}

int SignOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Replaces every reading by its residual from one least-squares line of the (sign-reflected)
// readings on the first dimension's latent values, put back around 100 in the item's direction.
void BuildResiduals(Matrix& x, const std::vector<int>& sign, const std::vector<double>& latent) {
    std::vector<double> xs, ys;
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t t = 0; t < latent.size(); ++t)
            if (x[i][t] != 0) {
                // An item with a negative loading is mirrored around 100, so 110 enters as 90 and
                // all items can share one line.
                ys.push_back(sign[i] > 0 ? x[i][t] : 200 - x[i][t]);
                xs.push_back(latent[t]);
            }
    const double xm = Mean(xs), ym = Mean(ys);
    double sxx = 0, sxy = 0;
    for (size_t k = 0; k < xs.size(); ++k) {
        sxx += (xs[k] - xm) * (xs[k] - xm);
        sxy += (xs[k] - xm) * (ys[k] - ym);
    }
    const double slope = sxy / sxx;
    const double intercept = ym - slope * xm;
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t t = 0; t < latent.size(); ++t)
            if (x[i][t] != 0) {
                const double y = sign[i] > 0 ? x[i][t] : 200 - x[i][t];
                // The mirroring is undone here: a reading of 110 with sign -1 gives y = 90;
                // against a fitted 95 the residual is -5, and the new reading is -1 * -5 + 100 =
                // 105. The line was fitted before the first reading is overwritten.
                x[i][t] = sign[i] * (y - (slope * latent[t] + intercept)) + 100;
            }
}

}  // namespace

// Throws when the text holds no records. dimensions may be 1 or 2, as loadings are sized for two.
ModelRun RunModel(const std::string& text, int dimensions) {
    const std::vector<Record> records = ParseRecords(text);
    if (records.empty()) throw std::runtime_error("model input: no records");

    ModelRun run;
    int lastYear = records[0].year;
    run.firstYear = records[0].year;
    std::vector<std::string> names;
    for (const Record& r : records) {
        run.firstYear = std::min(run.firstYear, r.year);
        lastYear = std::max(lastYear, r.year);
        // Series keep the order in which they first appear, and the results follow it.
        if (std::find(names.begin(), names.end(), r.name) == names.end()) names.push_back(r.name);
    }
    // Both end years count, and a year without records in between still takes a column.
    const int T = lastYear - run.firstYear + 1;
    run.numPeriods = T;

    // Case-weighted mean per series and year.
    Matrix weighted(names.size(), std::vector<double>(T, 0)), cases = weighted;
    for (const Record& r : records) {
        const size_t s = std::find(names.begin(), names.end(), r.name) - names.begin();
        // Records of one series in the same year merge by cases: 40 from 1000 and 50 from 3000
        // give 190000 / 4000 = 47.5.
        weighted[s][r.year - run.firstYear] += r.value * r.cases;
        cases[s][r.year - run.firstYear] += r.cases;
    }

    // Standardize to mean 100, SD 10 over the years with readings; keep series that vary.
    Matrix x;
    for (size_t s = 0; s < names.size(); ++s) {
        std::vector<double> row(T, 0), present;
        for (int t = 0; t < T; ++t)
            if (cases[s][t] != 0) {
                row[t] = weighted[s][t] / cases[s][t];
                if (row[t] != 0) present.push_back(row[t]);
            }
        if (present.size() < 2) continue;
        const double mean = Mean(present);
        double var = 0;
        for (double v : present) var += (v - mean) * (v - mean);
        const double sd = std::sqrt(var / present.size());
        if (sd < 0.001) continue;
        for (double& v : row)
            if (v != 0) v = (v - mean) * 10 / sd + 100;
        x.push_back(row);
        // Names, means and deviations are added together with the row, so one index fits them all;
        // dropped series leave no gap.
        run.names.push_back(names[s]);
        run.seriesMean.push_back(mean);
        run.seriesSD.push_back(sd);
    }
    const size_t N = x.size();

    run.periodSeriesCount.assign(T, 0);
    run.periodDyadCount.assign(T, 0);
    for (int m = 0; m < T; ++m)
        for (size_t i = 0; i < N; ++i)
            if (x[i][m] > 0) {
                ++run.periodSeriesCount[m];
                for (int t = 0; t < T; ++t)
                    if (t != m && x[i][t] > 0) ++run.periodDyadCount[m];
            }

    // Equal weights and positive signs apply to the very first extraction. Nothing resets them
    // between dimensions, so the second starts from the weights, signs and loadings the first
    // ended with.
    std::vector<double> weight(N, 1), prevLoading(N, 0);
    std::vector<int> sign(N, 1);
    run.loading[0].assign(N, 0);
    run.loading[1].assign(N, 0);
    run.periodsWithData.assign(N, 0);
    double metricMean = 0, metricSD = 1, savedMean = 0, savedSD = 0;
    double prevConvergence = 99999;
    double pct1 = 0, possible1 = 0;
    // Keeps the smallest distance between the two sides of the convergence comparisons; a tiny
    // value means that rounding could have tipped one of them.
    auto noteDecision = [&run](double a, double b) { run.decisionMargin = std::min(run.decisionMargin, std::fabs(a - b)); };

    for (int d = 0; d < dimensions; ++d) {
        ModelDimension dim;
        double convergence = 99999, criterion = 0.001;
        bool converged = false;
        Extraction e;
        for (int iteration = 1; iteration <= 100; ++iteration) {
            noteDecision(convergence, criterion);
            // The test uses the change found in the iteration before. Once it is small enough, the
            // series is left as it is and the items are passed over one last time to settle the
            // variance figures.
            if (convergence > criterion) {
                e = Extract(x, weight, sign, metricMean, metricSD, T);
            } else {
                converged = true;
            }

            // The pass over the items.
            double mm = 0, ms = 0, eigen = 0, coverageSum = 0, weightSum = 0;
            convergence = 0;
            for (size_t j = 0; j < N; ++j) {
                int withData = 0;
                for (int t = 0; t < T; ++t) withData += x[j][t] != 0;
                run.periodsWithData[j] = withData;
                if (run.seriesSD[j] > 0.001) run.loading[d][j] = MaskedCorrelation(x[j], e.average);
                // The second loading shrinks by what the first dimension explains: after a first
                // loading of 0.6, a correlation of 0.5 becomes 0.5 * (1 - 0.36) = 0.32.
                if (d == 1) run.loading[1][j] *= 1 - run.loading[0][j] * run.loading[0][j];
                const double l = run.loading[d][j];
                const double coverage = static_cast<double>(withData) / T;
                eigen += l * l * coverage;
                coverageSum += coverage;
                // Items with fewer than four years of readings have no say in convergence, and the
                // others count by coverage: a change of 0.02 in an item present half the time is
                // 0.01.
                if (withData > 3) convergence = std::max(convergence, std::fabs(l - prevLoading[j]) * coverage);
                prevLoading[j] = l;
                sign[j] = SignOf(l);
                weight[j] = l * l;
                // The means and deviations are those from before standardizing, so the weighted
                // result brings the latent series back to the survey's own scale.
                mm += run.seriesMean[j] * weight[j];
                ms += run.seriesSD[j] * weight[j];
                weightSum += weight[j];
            }
            if (weightSum > 0) {
                mm /= weightSum;
                ms /= weightSum;
            }
            // The second dimension keeps the metric of the first, since its readings are residuals
            // around 100.
            if (d == 0) {
                savedMean = mm;
                savedSD = ms;
            }
            metricMean = savedMean;
            metricSD = savedSD;
            const double reliability = FullCorrelation(e.forward, e.backward);
            if (!converged) dim.iterations.push_back({convergence, criterion, static_cast<int>(N), reliability});
            noteDecision(convergence, prevConvergence);
            // A change that grows instead of shrinking doubles the tolerance. prevConvergence
            // outlives the dimension: after a converged first one it is 0, so a loading change in
            // the second's first iteration raises the criterion from 0.001 to 0.002.
            if (convergence > prevConvergence) criterion *= 2;
            prevConvergence = convergence;
            if (converged) {
                if (d == 0) {
                    pct1 = dim.pctVariance = eigen / coverageSum;
                    possible1 = dim.eigenPossible = coverageSum;
                    dim.eigenEstimate = eigen;
                } else {
                    // The second dimension can claim only what the first left over. With pct1 =
                    // 0.6 and possible1 = 10 that is 4; if it explains half of it, the estimate is
                    // 2 and the share of the whole 0.2.
                    const double share = (1 - pct1) * possible1;
                    dim.eigenEstimate = eigen / coverageSum * share;
                    dim.eigenPossible = possible1;
                    dim.pctVariance = dim.eigenEstimate / possible1;
                }
                break;
            }
        }
        // When the iterations run out, the last series is still stored, but the variance figures,
        // set just on convergence, are not.
        dim.converged = converged;
        dim.latent = e.average;
        run.dimensions.push_back(dim);
        if (d + 1 < dimensions) BuildResiduals(x, sign, e.average);
    }
    run.metricMean = metricMean;
    run.metricSD = metricSD;
    return run;
}

}  // namespace serix::testing::reference
