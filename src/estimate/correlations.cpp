// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/correlations.h"

#include <cmath>
#include <limits>

namespace serix {

namespace {

// A float accumulator plus a square formed in double, rounded once.
float AddSquare(float sum, float x) {
    return static_cast<float>(static_cast<double>(x) * static_cast<double>(x) + static_cast<double>(sum));
}

}  // namespace

float ForwardBackwardCorrelation(const RunState& st) {
    const Mat1<float>& latent = st.Est.Latent;
    float n = 0.0f, xs = 0.0f, ys = 0.0f, xx = 0.0f, yy = 0.0f, xy = 0.0f;
    for (int t = 1; t <= st.Settings.NumPeriods; ++t) {
        const float x = latent(1, t);
        const float y = latent(2, t);
        n = n + 1.0f;
        xs = xs + x;
        xx = AddSquare(xx, x);
        ys = ys + y;
        yy = AddSquare(yy, y);
        xy = xy + y * x;
    }
    if (!std::isfinite(xs) || !std::isfinite(ys) || !std::isfinite(xx) || !std::isfinite(yy) || !std::isfinite(xy))
        return std::numeric_limits<float>::quiet_NaN();
    const double a = static_cast<double>(n) * static_cast<double>(xx) - static_cast<double>(xs) * static_cast<double>(xs);
    const double b = static_cast<double>(n) * static_cast<double>(yy) - static_cast<double>(ys) * static_cast<double>(ys);
    // Rounding can leave b*a just below 0 for almost constant columns: as undefined as a constant one.
    const double ba = b * a;
    if (!(ba >= 0.0)) return 99.0f;
    const float s = static_cast<float>(std::sqrt(ba));
    if (!(s > 0.0f)) return 99.0f;
    const float num = xy * n - xs * ys;
    return num / s;
}

namespace {

// The correlation over the pairs (x, y) that `each` hands, in its order, to the function it is
// given; it is called twice, once per sweep.
template <class Each>
float MaskedCorrelationOver(const Each& each) {
    float xs = 0.0f, ys = 0.0f;
    int n = 0;
    each([&](float x, float y) {
        xs = xs + x;
        ys = ys + y;
        ++n;
    });
    if (n == 0) return 0.0f;  // no readings: nothing to correlate
    const float xmean = xs / static_cast<float>(n);
    const float ymean = ys / static_cast<float>(n);
    float xx = 0.0f, yy = 0.0f, xy = 0.0f;
    each([&](float x, float y) {
        const float dx = x - xmean;
        const float dy = y - ymean;
        xx = AddSquare(xx, dx);
        yy = AddSquare(yy, dy);
        xy = xy + dx * dy;
    });
    const float product = yy * xx;
    if (!std::isfinite(product) || !std::isfinite(xy)) return std::numeric_limits<float>::quiet_NaN();
    const double den = std::sqrt(static_cast<double>(product));
    // A flat item or a flat latent series over the item's periods carries no information.
    if (!(den > 0.0)) return 0.0f;
    return static_cast<float>(static_cast<double>(xy) / den);
}

}  // namespace

float MaskedCorrelation(const RunState& st, int count) {
    const Vec1<float>& item = st.Est.ItemSeries;
    const Vec1<float>& latent = st.Est.LatentSeries;
    return MaskedCorrelationOver([&](const auto& take) {
        for (int i = 1; i <= count; ++i)
            if (item(i) != 0.0f) take(item(i), latent(i));
    });
}

float ReadingsCorrelation(const int* periods, const float* values, int n, const float* latent) {
    return MaskedCorrelationOver([&](const auto& take) {
        for (int q = 0; q < n; ++q) take(values[q], latent[periods[q]]);
    });
}

}  // namespace serix
