#pragma once
// The band after a run, put into its results: one routine for the library call and the window.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "estimate/band.h"
#include "results/analysis_result.h"

namespace serix {

struct BandRequest {
    int Replicates = 0;
    std::uint64_t Seed = 1;
    int Threads = 0;  // 0: all cores
    // Called on the calling thread as replicates finish, with the progress line to show ("Band: 40
    // of 200 replicates"); returning false cancels the band.
    std::function<bool(int done, int total, const std::string& status)> Progress;
};

// Puts a band into the results: each dimension's Lower and Upper (left empty when the band has no
// values) and the Band summary.
void AttachBand(AnalysisResult& result, const BandResult& band);

// The band of a finished run over its prepared series (StartAnalysis with KeepForBand::Yes), on
// the metric of the run's series in `result`. It replaces any band the results had, and the note
// on that band's failed replicates; returns the band's own notes, already in result.Notes, for the
// caller to show. Cancelled: std::nullopt, and the results stay as they were.
std::optional<std::vector<Note>> AddBand(AnalysisResult& result, const PreparedSeries& prepared,
                                         const BandRequest& request);

}  // namespace serix
