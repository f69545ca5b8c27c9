#pragma once
// The band by resampling items: replicates of the whole estimation on series drawn with
// replacement from the run's prepared series, each put on the full-sample series' metric; the
// band is the 5th to 95th percentile per period and dimension. Deterministic for any number of
// threads: replicate k draws from its own stream seeded from (seed, k).
#include <cstdint>
#include <functional>

#include "state/run_state.h"

namespace serix {

struct BandOptions {
    int Replicates = 200;
    std::uint64_t Seed = 1;
    int Threads = 0;  // 0: all cores
    // Called as replicates finish (done of total); returning false cancels the band.
    std::function<bool(int done, int total)> Progress;
};

struct BandResult {
    Mat1<float> Lower, Upper;  // (dimension, period)
    int Replicates = 0;        // asked for
    int Failed = 0;            // left out (no series left, an arithmetic failure)
    std::uint64_t Seed = 0;
    bool Cancelled = false;
};

// Before the estimation, PrepareSeries keeps the prepared series (the matrix, names, means and
// deviations, and the settings the estimation starts from) in st.Prepared when st.KeepPrepared is
// set, so that a band can be computed after the run without reading the file again.
//
// The band of a finished run whose prepared series were kept; raises Failure when they were not.
BandResult ComputeBand(const RunState& finished, const BandOptions& options);

}  // namespace serix
