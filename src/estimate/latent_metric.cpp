// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "estimate/extraction_steps.h"
#include "estimate/state_space_readings.h"
#include "platform/finite_check.h"
#include "prep/prep_text.h"

namespace serix::extraction {

// Needs both passes finished, since it averages columns 1 and 2 into column 3. Those two columns
// are left on the scale that starts at 100; the output metric applies to column 3 alone.
void AverageAndRescale(RunState& st) {
    EstimationState& est = st.Est;
    const int np = st.Settings.NumPeriods;
    float* mean3 = est.Latent.Row(3);
    const float* forward = est.Latent.Row(1);
    const float* backward = est.Latent.Row(2);
    est.LatentColumn = 3;
    for (int t = 1; t <= np; ++t) mean3[t] = (backward[t] + forward[t]) / 2.0f;
    // The state-space smoother's estimate is the readings' own smoothing, started from the passes.
    if (st.Settings.StateSpaceSmoothing) SmoothOverReadings(st);

    // Sums are taken after any state-space smoothing, so the final estimate ends up with the
    // requested mean and deviation.
    float sum = 0.0f, sumsq = 0.0f;
    for (int t = 1; t <= np; ++t) {
        const float x = mean3[t];
        sum = sum + x;
        // The square and the addition are done in double, but the running total is rounded to
        // float at each step. Keeping a double total would change the last digits of the result.
        sumsq = static_cast<float>(static_cast<double>(x) * static_cast<double>(x) + static_cast<double>(sumsq));
    }
    // Finite estimates can still overflow a float sum, so the totals are tested before they are
    // used. When both fail, the plain sum is the one reported.
    if (!std::isfinite(sum) || !std::isfinite(sumsq))
        RaiseNotFinite(std::isfinite(sum) ? "the sum of squares of the mean estimate" : "the sum of the mean estimate",
                       std::isfinite(sum) ? sumsq : sum, "the rescaling to the output metric in " + IterationText(st));
    const float mean = sum / static_cast<float>(np);
    // Mean square less squared mean, divided by np and not np - 1. Estimates 90 and 110 give 20200
    // / 2 - 10000 = 100, a deviation of 10.
    const double variance = static_cast<double>(sumsq) / np - static_cast<double>(mean) * static_cast<double>(mean);
    // Rounding can push the difference slightly below 0, where the square root would give a NaN;
    // it counts as no spread.
    const float sd = variance > 0.0 ? static_cast<float>(std::sqrt(variance)) : 0.0f;
    // Equal estimates (or a variance lost to rounding) have no spread to rescale: the output
    // metric's mean is the only sound value.
    if (!(sd > 0.0f)) {
        for (int t = 1; t <= np; ++t) mean3[t] = est.MetricMean;
        return;
    }
    // With mean 100 and deviation 10, an estimate of 110 on a metric of mean 60 and deviation 5
    // becomes 10 * 5 / 10 + 60 = 65.
    for (int t = 1; t <= np; ++t) mean3[t] = (mean3[t] - mean) * est.MetricSD / sd + est.MetricMean;
    if (const int t = FirstNotFinite(mean3, 1, np))
        RaiseNotFinite("the estimate of " + PeriodText(st.Settings, t) + " on the output metric (mean " +
                           FloatText(est.MetricMean) + ", deviation " + FloatText(est.MetricSD) + ")",
                       mean3[t], "the rescaling to the output metric in " + IterationText(st));
}

}  // namespace serix::extraction
