// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a band replicate varies beyond the draw of items: each reading's poll error, and whether
// the replicate smooths at all (the smoothing's own uncertainty).
#include <random>

#include "state/run_state.h"

namespace serix {

struct ReplicateVariation {
    bool Unsmoothed = false;  // the replicate runs without the exponential smoothing
    bool PollError = false;   // each reading moves by a draw of its poll's sampling error
};

// One draw from the replicate's generator: with probability 1/2 a replicate of a run with the
// exponential smoothing goes without it. A state-space run's replicates keep the smoother and the
// run's model of the smoothing over the readings (BandOptions::HeldModels), whose ratio each of
// them fits afresh: that refit is the smoother's own uncertainty. Every replicate adds
// the poll error.
ReplicateVariation DrawVariation(std::mt19937& gen, const RunSettings& settings);

// A standard normal draw by Box-Muller from the generator's own bits: the same numbers on every
// platform, unlike std::normal_distribution.
double StandardNormal(std::mt19937& gen);

// The sampling error of one cell, in the standardized units of its series: 10 x 100 x
// sqrt(p (1 - p) / n) / sd for a share p (the cell's raw mean / 100, within 0.005..0.995), or,
// for a series of differences of two shares (`difference`: some raw mean outside 0..100), 10 x
// 100 x sqrt((1 - d^2) / n) / sd with d the raw mean / 100 within -0.99..0.99. n is the cell's
// summed cases (1000 where they are 0 or fewer).
double PollErrorSD(double rawMean, double cases, double seriesSD, bool difference);

// The cell's raw (case-weighted) mean from its standardized value and its series' mean and
// deviation; a cell of a series without spread was left as read.
double RawCellMean(float cell, float seriesMean, float seriesSD);

}  // namespace serix
