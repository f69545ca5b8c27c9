// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/band_statistics.h"

#include <algorithm>
#include <cmath>

namespace serix {

bool AlignToFull(const float* full, std::vector<double>& rep) {
    const std::size_t n = rep.size();
    if (n == 0) return false;
    double meanFull = 0.0, meanRep = 0.0;
    for (std::size_t t = 0; t < n; ++t) {
        if (!std::isfinite(rep[t])) return false;
        meanFull += full[t];
        meanRep += rep[t];
    }
    meanFull /= static_cast<double>(n);
    meanRep /= static_cast<double>(n);
    double ssFull = 0.0, ssRep = 0.0, cross = 0.0;
    for (std::size_t t = 0; t < n; ++t) {
        const double x = full[t] - meanFull;
        const double y = rep[t] - meanRep;
        ssFull += x * x;
        ssRep += y * y;
        cross += x * y;
    }
    if (!(ssRep > 0.0)) return false;
    // Population deviations, as the output metric is defined.
    const double sdFull = std::sqrt(ssFull / static_cast<double>(n));
    const double sdRep = std::sqrt(ssRep / static_cast<double>(n));
    const double direction = cross < 0.0 ? -1.0 : 1.0;
    for (std::size_t t = 0; t < n; ++t) rep[t] = meanFull + direction * (rep[t] - meanRep) / sdRep * sdFull;
    return true;
}

double SortedQuantile(const std::vector<double>& sorted, double p) {
    const std::size_t n = sorted.size();
    const double h = static_cast<double>(n - 1) * p;
    const std::size_t low = static_cast<std::size_t>(std::floor(h));
    if (low + 1 >= n) return sorted[n - 1];
    return sorted[low] + (h - static_cast<double>(low)) * (sorted[low + 1] - sorted[low]);
}

namespace {

double SampleVariance(const std::vector<double>& x) {
    double mean = 0.0;
    for (double v : x) mean += v;
    mean /= static_cast<double>(x.size());
    double ss = 0.0;
    for (double v : x) ss += (v - mean) * (v - mean);
    return ss / static_cast<double>(x.size() - 1);
}

}  // namespace

PeriodBounds CentredBounds(const std::vector<double>& all, const std::vector<double>& own,
                           const std::vector<double>& unsmoothed, double estimate, double widening) {
    const bool split = own.size() >= 2 && unsmoothed.size() >= 2;
    const double anchor = SortedQuantile(split ? own : all, 0.5);
    double below = anchor - SortedQuantile(all, kBandLowerQuantile);
    double above = SortedQuantile(all, kBandUpperQuantile) - anchor;
    if (split) {
        const double offset = SortedQuantile(unsmoothed, 0.5) - anchor;
        const double noise = std::max(0.0, SampleVariance(unsmoothed) - SampleVariance(own));
        const double bias2 = std::max(0.0, offset * offset - noise);
        below = std::sqrt(std::max(0.0, below) * std::max(0.0, below) + bias2);
        above = std::sqrt(std::max(0.0, above) * std::max(0.0, above) + bias2);
    }
    return {estimate - widening * below, estimate + widening * above};
}

}  // namespace serix
