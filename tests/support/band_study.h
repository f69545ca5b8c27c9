// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measures of the band's calibration on synthetic surveys with a known latent series, shared
// by the band's tests and the coverage study program.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "state/run_state.h"
#include "support/synthetic_survey.h"
#include "support/temp_dir.h"

namespace serix::testing {

// An annual analysis of the survey (written to dir) that writes no files; returns the prepared
// series for a band unless told to keep none. The smoothing draws from the process generator's start.
// With stateSpace the state-space smoother runs in place of the exponential smoothing.
std::shared_ptr<const PreparedSeries> AnalyzeSurvey(RunState& st, const SyntheticSurvey& survey, const TempDir& dir,
                                                    bool smoothing, int dimensions = 1, bool keepPrepared = true,
                                                    bool stateSpace = false);

// The truth on the estimate's metric (reflected when they correlate negatively, then the
// estimate's mean and deviation), the way the band puts each replicate there.
std::vector<double> TruthOnMetric(const SyntheticSurvey& survey, const RunState& st);

// Share of periods whose truth (on the metric) lies inside lower..upper, per period [0..n-1].
double Coverage(const std::vector<double>& truth, const std::vector<double>& lower, const std::vector<double>& upper);

// Spearman's rank correlation (mid-ranks for ties); 0 when either side has no spread.
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y);

struct SimpleBand {
    std::vector<double> lower, upper;  // per period [0..n-1]
};

// The 5th to 95th percentile band of aligned dimension-1 series.
SimpleBand PercentileBand(const std::vector<std::vector<double>>& aligned);

// The band from the polls' sampling error alone: the survey's readings drawn again `replicates`
// times with the items held fixed, each estimate aligned to st's as the item band does.
SimpleBand PollErrorBand(const SyntheticSurvey& survey, const RunState& st, int replicates, unsigned seed,
                         const TempDir& dir, bool smoothing);

// Dimension 1's final series of a run, per period [0..n-1].
std::vector<double> Estimate(const RunState& st);

}  // namespace serix::testing
