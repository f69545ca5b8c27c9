// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/extract_dimension.h"
#include "estimate/extraction_steps.h"

namespace serix {

namespace {

// One pass with the plain loops: every comparison period, every series.
void LiteralPass(RunState& st, int col) {
    // The pass trades speed for plainness: each period is compared with the periods already
    // estimated in this direction, and each comparison visits every series, read or not.
    const int np = st.Settings.NumPeriods;
    const int ns = st.Series.NumSeries;
    const bool forward = col == 1;
    // In the plain matrix a missing reading is 0, so the product test below skips it without a
    // lookup.
    const Mat1<float> sm = MatrixOfCells(st.Series.SeriesMatrix, ns, np);
    EstimationState& est = st.Est;
    Mat1<float>& latent = est.Latent;

    // The carried period starts at the end whose value StartPass has fixed, and the loop starts
    // one period beyond it. With one period the body never runs and the fixed value stands.
    int carry = forward ? 1 : np;
    const int step = forward ? 1 : -1;
    for (int t = forward ? 2 : np - 1; t >= 1 && t <= np; t += step) {
        latent(col, t) = 0.0f;
        int k = 0;
        // Both directions sweep s upwards, over periods whose value in this column is already
        // final. The order of the float additions affects the last bits, which the sparse form has
        // to reproduce.
        const int sFirst = forward ? 1 : t + 1;
        const int sLast = forward ? t - 1 : np;
        for (int s = sFirst; s <= sLast; ++s) {
            float total = 0.0f, wsum = 0.0f;
            int n = 0;
            for (int i = 1; i <= ns; ++i) {
                const float a = sm(i, t);
                const float b = sm(i, s);
                const float w = est.ItemWeight(i);
                const float ba = b * a;
                // A zero product means a missing reading or a zero weight. The test also keeps b
                // from being 0 in the division that follows.
                if (ba * w != 0.0f) {
                    ++n;
                    float r = a / b;
                    // An item with negative sign counts inversely: readings of 40 now and 50 then
                    // give 0.8, which becomes 1.25.
                    if (est.ItemSign(i) < 0) r = 1.0f / r;
                    const float rw = r * w;
                    total = total + rw * latent(col, s);
                    wsum = wsum + w;
                }
            }
            // Weights that cancel to a zero sum would divide by zero, so such a comparison period
            // is left out of k as well.
            if (n > 0 && wsum != 0.0f) {
                ++k;
                // Each comparison period adds one weighted mean. Ratios 1.1 and 0.9 with weights 1
                // and 3, against a latent value of 100, give (110 + 270) / 4 = 95.
                latent(col, t) = latent(col, t) + total / wsum;
            }
        }
        // Zero here records that the period shares no usable reading with the earlier ones of the
        // pass and takes its neighbour's value; the progress chart circles such periods.
        est.DyadsPerPeriod(t) = k;
        if (k > 0)
            latent(col, t) = latent(col, t) / static_cast<float>(k);
        else
            latent(col, t) = latent(col, carry);
        carry = t;
    }
}

}  // namespace

// Cells are numbered from 1, and series i owns Start(i) up to but not including Start(i + 1). Rows
// beyond the series held in cells stay 0.
Mat1<float> MatrixOfCells(const SeriesCells& cells, int ns, int np) {
    Mat1<float> m(ns, np);
    for (int i = 1; i <= ns && i <= cells.NumSeries(); ++i)
        for (int q = cells.Start(i); q < cells.Start(i + 1); ++q) m(i, cells.Period(q)) = cells.Value(q);
    return m;
}

// The forward pass has to be complete, smoothing included, before the backward one, which starts
// from its last value. Period counts are formed once and then guarded by PeriodCountsDone.
void ExtractDimensionLiteral(RunState& st) {
    if (!extraction::BeginExtraction(st)) return;
    for (int col = 1; col <= 2; ++col) {
        extraction::StartPass(st, col);
        LiteralPass(st, col);
        extraction::EndPass(st);
    }
    extraction::AverageAndRescale(st);
    if (!st.Est.PeriodCountsDone) {
        ComputePeriodCountsLiteral(st);
        st.Est.PeriodCountsDone = true;
    }
}

// Counts positive readings alone, so a negative reading can enter the recursion yet not these
// counts. A series with positive readings in 3 periods adds 1 series and 2 dyads to each of them.
void ComputePeriodCountsLiteral(RunState& st) {
    const int np = st.Settings.NumPeriods;
    const int ns = st.Series.NumSeries;
    const Mat1<float> sm = MatrixOfCells(st.Series.SeriesMatrix, ns, np);
    EstimationState& est = st.Est;
    est.PeriodSeriesCount.Redim(np);
    est.PeriodDyadCount.Redim(np);
    for (int m = 1; m <= np; ++m) {
        for (int i = 1; i <= ns; ++i) {
            if (!(sm(i, m) > 0.0f)) continue;
            est.PeriodSeriesCount(m) += 1;
            for (int t = 1; t <= np; ++t) {
                if (t != m && sm(i, t) > 0.0f) est.PeriodDyadCount(m) += 1;
            }
        }
    }
}

}  // namespace serix
