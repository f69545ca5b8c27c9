// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band by resampling items: replicates of the whole estimation on series drawn with
// replacement from the run's prepared series, each put on the full-sample series' metric; the
// band is the 5th to 95th percentile per period and dimension (linear interpolation between order
// statistics), by default with each reading's poll error and the smoothing's uncertainty and bias
// added and centred on the estimate (BandConstruction). Deterministic for any number of threads: replicate k draws from its own stream
// seeded from (seed, k).
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "estimate/band_statistics.h"
#include "platform/note.h"
#include "results/analysis_result.h"
#include "state/run_state.h"

namespace serix {

// How the band is formed. Centred (the default): each replicate also moves every reading by its
// poll's sampling error and, with probability 1/2, goes without smoothing; the 5th and 95th
// percentiles are then shifted by the estimate minus the median of the replicates that smoothed as
// the run did, so that the band is centred on the estimate, and widened by the smoothing's bias
// (CentredBounds). Resampled: the earlier band, items drawn again and nothing else, its
// percentiles as they fall (kept for comparison in studies of the band).
enum class BandConstruction { Centred, Resampled };
inline constexpr const char* kBandConstructionNames[] = {"centred", "resampled"};
inline const char* BandConstructionName(BandConstruction c) { return kBandConstructionNames[static_cast<int>(c)]; }

// The routine's own parameters; the options' defaults and ranges are the option table's, and the
// library call and the window fill these from it (BandOptionsOf).
struct BandOptions {
    int Replicates = 0;
    std::uint64_t Seed = 0;
    int Threads = 0;  // 0: all cores
    // Called on the calling thread as replicates finish (done of total); returning false cancels
    // the band.
    std::function<bool(int done, int total)> Progress;
    // Set from any thread to cancel the band: no replicate starts after it, and those running
    // stop at their next iteration or pass over the periods.
    const std::atomic<bool>* Cancel = nullptr;
    // Keep every replicate's aligned series in BandResult::Aligned (for studies of the band).
    bool KeepReplicates = false;
    BandConstruction Construction = BandConstruction::Centred;
    // Items read per dimension and period ([dimension - 1][period - 1]), as the run's result has
    // them; with them the centred band widens where no item was read (CarriedVariance). Empty:
    // no widening.
    std::vector<std::vector<int>> ItemsRead;
};

// More failed replicates than this share of those asked for make a note.
inline constexpr double kBandFailureShareNoted = 0.05;

struct BandResult {
    Mat1<float> Lower, Upper;  // (dimension, period); empty when no replicate succeeded or cancelled
    int Replicates = 0;        // asked for
    int Failed = 0;            // left out (no series left, an arithmetic failure, no spread)
    std::uint64_t Seed = 0;
    BandConstruction Construction = BandConstruction::Centred;
    bool Cancelled = false;
    std::vector<Note> Notes;   // failures beyond kBandFailureShareNoted
    // With BandOptions::KeepReplicates: the aligned series of each replicate that succeeded, in
    // replicate order, (dimension, period).
    std::vector<Mat1<float>> Aligned;
    std::vector<bool> Unsmoothed;  // beside Aligned: whether that replicate ran without smoothing
};

// The band of a finished run: replicates over its prepared series (KeepPreparedSeries, taken
// before the estimation), each put on the metric of `full`, the run's final series (dimension,
// period).
BandResult ComputeBand(const PreparedSeries& prepared, const Mat1<float>& full, const BandOptions& options);

// Replicates first..last-1 of a band of options.Replicates (Progress counts them of last-first),
// for a band formed in parts: the parts' replicates merged by MergeReplicates give ComputeBand's
// band. std::nullopt when cancelled.
std::optional<std::vector<ReplicateSeries>> RunReplicates(const PreparedSeries& prepared, const Mat1<float>& full,
                                                          const BandOptions& options, int first, int last);

// The band from the replicates 0..Replicates-1 (each exactly once, in any order) of the run whose
// final series is `full`; options give Replicates, Seed, Construction and KeepReplicates. Raises
// Failure when the replicates do not fit the band.
BandResult MergeReplicates(std::vector<ReplicateSeries> replicates, const Mat1<float>& full,
                           const BandOptions& options);

}  // namespace serix
