// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/band_statistics.h"

#include <algorithm>
#include <cmath>

namespace serix {

// Replicates are put on the full-sample metric in two sweeps over the periods, sorted samples are
// read at a quantile, and the band's two distances combine such quantiles with variances added in
// quadrature. CentredBounds reads its samples through SortedQuantile, so they must arrive sorted.
// Its carried variance is one period's entry from CarriedVariance, whose step HalfMeanSquaredStep
// measures. Nothing is kept between calls.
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
    // A constant replicate would divide by zero below. The first write to rep comes after this
    // test, so a refusal leaves it untouched.
    if (!(ssRep > 0.0)) return false;
    // Population deviations, as the output metric is defined.
    const double sdFull = std::sqrt(ssFull / static_cast<double>(n));
    const double sdRep = std::sqrt(ssRep / static_cast<double>(n));
    // A cross product of exactly 0 counts as positive, so the replicate is not reflected.
    const double direction = cross < 0.0 ? -1.0 : 1.0;
    for (std::size_t t = 0; t < n; ++t) rep[t] = meanFull + direction * (rep[t] - meanRep) / sdRep * sdFull;
    return true;
}

double SortedQuantile(const std::vector<double>& sorted, double p) {
    const std::size_t n = sorted.size();
    const double h = static_cast<double>(n - 1) * p;
    const std::size_t low = static_cast<std::size_t>(std::floor(h));
    // At p = 1, or with a single value, there is no next element to interpolate towards. With n =
    // 5 and p = 0.95, h is 3.8: the result lies 0.8 of the way from sorted[3] to sorted[4].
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
    // Needs at least two values; the split test in CentredBounds guarantees them.
    return ss / static_cast<double>(x.size() - 1);
}

}  // namespace

PeriodBounds CentredBounds(const std::vector<double>& all, const std::vector<double>& own,
                           const std::vector<double>& unsmoothed, double estimate, double carried) {
    const bool split = own.size() >= 2 && unsmoothed.size() >= 2;
    const double anchor = SortedQuantile(split ? own : all, 0.5);
    double below = anchor - SortedQuantile(all, kBandLowerQuantile);
    double above = SortedQuantile(all, kBandUpperQuantile) - anchor;
    double added = kBandNormalQuantile * kBandNormalQuantile * std::max(0.0, carried);
    if (split) {
        const double offset = SortedQuantile(unsmoothed, 0.5) - anchor;
        const double noise = std::max(0.0, SampleVariance(unsmoothed) - SampleVariance(own));
        added += std::max(0.0, offset * offset - noise);
    }
    // The median of own can lie outside the percentile range of all, which makes one distance
    // negative; it then counts as 0 and only the added variance remains. A distance of 3 with 16
    // added becomes 5.
    below = std::sqrt(std::max(0.0, below) * std::max(0.0, below) + added);
    above = std::sqrt(std::max(0.0, above) * std::max(0.0, above) + added);
    return {estimate - below, estimate + above};
}

std::vector<double> CarriedVariance(const std::vector<int>& items, int periods, double step, double spread) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, periods));
    std::vector<double> v(n, 0.0);
    const auto unread = [&](std::size_t t) { return t < items.size() && items[t] == 0; };
    for (std::size_t t = 0; t < n;) {
        if (!unread(t)) {
            ++t;
            continue;
        }
        const std::size_t from = t;
        while (t < n && unread(t)) ++t;
        const double length = static_cast<double>(t - from);
        for (std::size_t j = from; j < t; ++j) {
            const double k = static_cast<double>(j - from + 1);
            // A wholly unread series also has from == 0, so it must be tested first. In units of
            // step, an inner gap of three gets 1.5, 2, 1.5, and a leading gap of three gets 6, 4,
            // 2.
            double f;
            if (from == 0 && t == n) f = 1.0;
            else if (from == 0) f = 2.0 * static_cast<double>(t - j);
            else if (t == n) f = 2.0 * k;
            else f = 2.0 * k * (length + 1.0 - k) / (length + 1.0);
            v[j] = std::min(f * step, spread);
        }
    }
    return v;
}

double HalfMeanSquaredStep(const float* const* rows, std::size_t count, int periods) {
    if (count == 0 || periods < 2) return 0.0;
    double sum = 0.0;
    for (std::size_t r = 0; r < count; ++r)
        for (int t = 1; t < periods; ++t) {
            const double d = static_cast<double>(rows[r][t]) - static_cast<double>(rows[r][t - 1]);
            sum += d * d;
        }
    // One row 1, 3, 2 has changes 2 and -1, giving 5 / (2 x 1 x 2) = 1.25.
    return sum / (2.0 * static_cast<double>(count) * static_cast<double>(periods - 1));
}

}  // namespace serix
