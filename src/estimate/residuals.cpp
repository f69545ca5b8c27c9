// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/residuals.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "estimate/extract_dimension.h"
#include "platform/finite_check.h"
#include "prep/prep_text.h"

namespace serix {

namespace {

// The one slot of CellLatent that holds the first dimension's latent values.
int LatentSlot(const RunState& st) { return std::max(1, st.Settings.NumDimensions - 1); }

float AddSquare(float sum, float x) {
    return static_cast<float>(static_cast<double>(x) * static_cast<double>(x) + static_cast<double>(sum));
}

}  // namespace

void BuildResiduals(RunState& st) {
    const int ns = st.Series.NumSeries;
    EstimationState& est = st.Est;
    const int slot = LatentSlot(st);

    // The cells other than 0, series by series in period order: the readings of the index.
    if (!ReadingIndexIsCurrent(st)) BuildReadingIndex(st);
    const SeriesCells& c = est.Index.Cells;
    const std::int32_t cells = c.Value.Size();
    est.CellValue.Redim(cells);
    est.CellLatent.Redim(slot, cells);

    // Items of sign 0 or -1 are reflected about 100 so that one line serves every item.
    for (int i = 1; i <= ns; ++i) {
        for (int q = c.Start(i); q < c.Start(i + 1); ++q) {
            const float v = c.Value(q);
            est.CellValue(q) = est.ItemSign(i) > 0 ? v : 200.0f - v;
            est.CellLatent(slot, q) = est.Latent(3, c.Period(q));
        }
    }

    RegressOnLatent(st, cells);

    // The residuals are the readings from now on, of the reading index and of the SeriesMatrix
    // where the run keeps one (a band replicate keeps none); one that lands on exactly 0 is a
    // missing reading.
    const bool keepsMatrix = st.Series.SeriesMatrix.NumSeries() >= ns;
    SeriesCells residuals;
    residuals.Start.Redim(ns + 1);
    residuals.Period.Redim(cells);
    residuals.Value.Redim(cells);
    std::int32_t kept = 0;
    for (int i = 1; i <= ns; ++i) {
        residuals.Start(i) = kept + 1;
        const float sign = static_cast<float>(est.ItemSign(i));
        for (int q = c.Start(i); q < c.Start(i + 1); ++q) {
            const float predicted = est.RegressionSlope * est.CellLatent(slot, q) + est.RegressionIntercept;
            const float residual = est.CellValue(q) - predicted;
            const float value = sign * residual + 100.0f;
            if (!std::isfinite(value))
                RaiseNotFinite("the residual of " + SeriesText(st.Obs.ObsName(i)) + " in " +
                                   PeriodText(st.Settings, c.Period(q)),
                               value, "the fit of the readings to the first dimension before the second");
            if (value == 0.0f) continue;
            ++kept;
            residuals.Period(kept) = c.Period(q);
            residuals.Value(kept) = value;
        }
    }
    residuals.Start(ns + 1) = kept + 1;
    residuals.Period.Resize(kept);
    residuals.Value.Resize(kept);
    if (keepsMatrix) st.Series.SeriesMatrix = residuals;
    BuildReadingIndexFromCells(st, std::move(residuals));
}

void RegressOnLatent(RunState& st, std::int32_t count) {
    EstimationState& est = st.Est;
    const int slot = LatentSlot(st);
    float n = 0.0f, xs = 0.0f, ys = 0.0f, xx = 0.0f, yy = 0.0f, xy = 0.0f;
    for (std::int32_t k = 1; k <= count; ++k) {
        const float x = est.CellLatent(slot, k);
        const float y = est.CellValue(k);
        // The count as a float, as counting up by 1.0f gives it up to 2^24 cells; beyond, where
        // such a count would stop growing, the nearest float.
        n = static_cast<float>(k);
        xs = xs + x;
        ys = ys + y;
        xx = AddSquare(xx, x);
        yy = AddSquare(yy, y);
        xy = xy + y * x;
    }
    if (count < 1) {  // no cells: nothing to fit or to use the fit on
        est.RegressionSlope = 0.0f;
        est.RegressionIntercept = 0.0f;
        return;
    }
    const float xmean = xs / n;
    const float ymean = ys / n;
    const float ssx = xx - xs * xs / n;
    const float ssy = yy - ys * ys / n;
    const float ssProduct = ssx * ssy;
    const float spxy = xy - xs * ys / n;
    // Sums beyond the float range would pass for a line that cannot be fitted.
    auto check = [](float v, const char* what) {
        if (!std::isfinite(v)) RaiseNotFinite(what, v, "the fit of the readings to the first dimension before the second");
    };
    check(ssx, "the sum of squares of the first dimension's estimates over the readings");
    check(ssy, "the sum of squares of the readings");
    check(spxy, "the sum of products of the readings and the first dimension's estimates");
    check(ssProduct, "the product of the two sums of squares");
    // Equal latent values or equal cell values leave no line to fit: the residuals are taken
    // from the mean.
    if (!(ssx > 0.0f && ssy > 0.0f && ssProduct > 0.0f)) {
        est.RegressionSlope = 0.0f;
        est.RegressionIntercept = ymean;
        return;
    }
    const float sdx = static_cast<float>(std::sqrt(static_cast<double>(ssx / n)));
    const float sdy = static_cast<float>(std::sqrt(static_cast<double>(ssy / n)));
    const float r = spxy / static_cast<float>(std::sqrt(static_cast<double>(ssProduct)));
    est.RegressionSlope = sdy * r / sdx;
    est.RegressionIntercept = ymean - est.RegressionSlope * xmean;
}

}  // namespace serix
