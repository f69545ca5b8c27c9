// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band after a run, put into its results: the same steps, progress line and notes for the
// library call and the window.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/analysis.h"
#include "estimate/band.h"
#include "results/analysis_result.h"

namespace serix {

// How the caller follows and cancels a band; what the band is comes from AnalysisOptions.
struct BandRequest {
    // Called on the calling thread as replicates finish, with the progress line to show
    // (BandProgressText); returning false cancels the band.
    std::function<bool(int done, int total, const std::string& status)> Progress;
    // Set from any thread to cancel the band (BandOptions::Cancel).
    const std::atomic<bool>* Cancel = nullptr;
};

// The band's parameters from the library call's options: replicates, seed, threads, construction.
BandOptions BandOptionsOf(const AnalysisOptions& o);
// The same with the option table's defaults and `replicates`, for a band asked after the run.
BandOptions DefaultBandOptions(int replicates);

// "Band: 40 of 200 replicates".
std::string BandProgressText(int done, int total);

// The band of a finished run over its prepared series (StartAnalysis with KeepForBand::Yes), on
// the metric of the run's series in `result`, which it only reads.
BandResult ComputeResultBand(const AnalysisResult& result, const PreparedSeries& prepared,
                             const BandOptions& options);

// Puts a band into the results: each dimension's Lower and Upper (left empty when the band has no
// values) and the Band summary, in place of any band before it, and the band's notes in place of
// that band's note on failed replicates. Returns the band's notes, for the caller to show.
std::vector<Note> AttachBand(AnalysisResult& result, const BandResult& band);

// Replicates first..last-1 of the band of the options (BandPart); std::nullopt when cancelled.
std::optional<std::vector<ReplicateSeries>> RunBandPart(const AnalysisResult& result, const PreparedSeries& prepared,
                                                        const AnalysisOptions& o, const BandRequest& request,
                                                        int first, int last);

// The band of the options from its parts' replicates (BandGiven), for AttachBand.
BandResult MergeResultBand(const AnalysisResult& result, const std::vector<ReplicateSeries>& replicates,
                           const AnalysisOptions& o, const BandRequest& request);

// ComputeResultBand, then AttachBand; std::nullopt when cancelled, the results as they were.
std::optional<std::vector<Note>> AddBand(AnalysisResult& result, const PreparedSeries& prepared,
                                         const AnalysisOptions& options, const BandRequest& request);

}  // namespace serix
