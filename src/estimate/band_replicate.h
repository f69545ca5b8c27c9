// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One replicate of the band: the run's prepared series drawn with replacement, estimated again
// with the same settings and steps.
#include <cstdint>
#include <random>
#include <vector>

#include "estimate/band_variation.h"
#include "state/run_state.h"

namespace serix {

// The generator of replicate k, seeded from (seed, k) alone, so that a replicate's draws never
// depend on which thread runs it or in which order.
std::mt19937 ReplicateGenerator(std::uint64_t seed, int k);

// numSeries series numbers (1..numSeries) drawn uniformly with replacement, in ascending order so
// that the estimation meets the drawn series in the run's own order.
std::vector<int> DrawSeries(std::mt19937& gen, int numSeries);

// The whole estimation on the prepared series numbered in `drawn` (repeats allowed), writing no
// file and showing nothing; smoothing's random trials come from gen. Returns each dimension's final
// series, (dimension, period). Raises Failure where a run would, and Cancelled once `stop` is set.
// With a variation: every prepared reading first moves by its poll error (drawn from gen in the
// order of the prepared readings, so that a series drawn twice brings the same readings twice),
// and the replicate may run without smoothing. `held`: the state-space model the replicate keeps
// from the run (RunState::HeldModels).
Mat1<float> RunReplicate(const PreparedSeries& prepared, const std::vector<int>& drawn, std::mt19937& gen,
                         const std::atomic<bool>* stop = nullptr, const ReplicateVariation& variation = {},
                         const std::vector<PassSmoothing>* held = nullptr);

}  // namespace serix
