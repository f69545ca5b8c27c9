// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/band_variation.h"

#include <algorithm>
#include <cmath>

namespace serix {

// Draws a replicate's random choices and converts between raw and standardized units. No state is
// held here: randomness comes from the caller's generator, so the order of calls on it decides the
// numbers.
ReplicateVariation DrawVariation(std::mt19937& gen, const RunSettings& settings) {
    ReplicateVariation v;
    // Drawn before the settings are consulted, so the generator advances by one output whatever
    // the smoothing.
    const bool coin = (gen() >> 31) != 0;
    // The state-space smoother's uncertainty is its fit's: every replicate fits its ratios afresh.
    v.Unsmoothed = coin && settings.SmoothingFlag == "Y" && !settings.StateSpaceSmoothing;
    v.PollError = true;
    return v;
}

double StandardNormal(std::mt19937& gen) {
    const double u1 = (static_cast<double>(gen()) + 1.0) / 4294967297.0;  // in (0, 1]
    // A separate statement fixes which output feeds which factor.
    const double u2 = static_cast<double>(gen()) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

double PollErrorSD(double rawMean, double cases, double seriesSD, bool difference) {
    if (!(seriesSD > 0.0)) return 0.0;
    const double n = cases > 0.0 ? cases : 1000.0;
    double variance;
    if (difference) {
        const double d = std::clamp(rawMean / 100.0, -0.99, 0.99);
        variance = (1.0 - d * d) / n;
    } else {
        const double p = std::clamp(rawMean / 100.0, 0.005, 0.995);
        variance = p * (1.0 - p) / n;
    }
    // A raw mean of 50 with 1000 cases and a deviation of 5 gives about 3.16.
    return 10.0 * 100.0 * std::sqrt(variance) / seriesSD;
}

double RawCellMean(float cell, float seriesMean, float seriesSD) {
    // Rescaling a 0 cell would put it ten deviations below the mean.
    if (cell == 0.0f || !(seriesSD > 0.0f)) return cell;
    return (static_cast<double>(cell) - 100.0) * static_cast<double>(seriesSD) / 10.0 + static_cast<double>(seriesMean);
}

}  // namespace serix
