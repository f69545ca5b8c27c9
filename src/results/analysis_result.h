// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results of one run as every front end and writer reads them: plain values, with nothing of
// the run's state, so that the writers (CSV, JSON, SVG, the summary) and the bindings depend on
// this header alone.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/note.h"
#include "platform/period_scheme.h"
#include "platform/root_lock.h"
#include "results/run_records.h"

namespace serix {

struct PeriodResult {
    int Index = 0;           // 1..NumPeriods
    float Label = 0.0f;      // the run's period label (1990, 1990.03, ...)
    std::string LabelText;   // the label as the series CSV writes it
    std::int32_t Start = 0;  // first and last day serial of the period within the run's range
    std::int32_t End = 0;
};

struct DimensionSeriesResult {
    int Dimension = 0;
    std::vector<float> Value;   // per period, the series file's value
    std::vector<int> Items;     // series read per period
    std::vector<std::int64_t> Pairs;  // pairs (dyads) per period
    std::vector<float> Lower;   // the band, empty when none was computed
    std::vector<float> Upper;
};

struct ItemResult {
    std::string Name;
    int Periods = 0;               // periods with readings
    std::vector<float> Loadings;   // one per dimension
    float Mean = 0.0f;
    float SD = 0.0f;
};

struct BandSummary {
    int Replicates = 0;  // asked for
    int Failed = 0;      // left out
    std::uint64_t Seed = 0;
    std::string Construction;  // the band's construction: "centred" or "resampled"
};

// One band replicate as a part of the band leaves it, for the merge that forms the band: its series
// on the full-sample metric, (dimension, period) row-major, or why it failed (Values empty).
struct ReplicateSeries {
    int Index = 0;  // 0-based replicate number: its random stream
    std::string Failure;
    std::vector<float> Values;
    bool Unsmoothed = false;  // the replicate ran without the run's smoothing
};

struct AnalysisResult {
    std::string InputPath;
    PeriodScheme Scheme;      // the aggregation
    int YearsPerPeriod = 1;
    std::int32_t BeginDate = 0, EndDate = 0;
    int NumDimensions = 1;
    bool Smoothing = true;
    std::string Smoother = "exponential";  // "exponential", "state-space" or "none"
    bool Eccentric = false;
    bool KeepZeros = false;
    std::string Query;        // the log's query line, empty without a selection
    std::int32_t RecordsInRange = 0;

    std::vector<PeriodResult> Periods;
    std::vector<DimensionSeriesResult> Series;
    std::vector<ItemResult> Items;
    std::vector<IterationRecord> Iterations;
    std::vector<DimensionRecord> DimensionInfo;
    float MetricMean = 0.0f, MetricSD = 0.0f;  // the weighted average metric
    std::optional<BandSummary> Band;
    // Asked for as a part of the band (AnalysisOptions::BandPart): its replicates, for the merge.
    std::vector<ReplicateSeries> BandReplicates;
    std::vector<Note> Notes;

    std::string LogPath, PrnPath;  // the files written; empty when WriteFiles was false
    std::string LogText;           // the report as written (CR LF line ends)
    std::string PrnText;           // the series file as written
    bool Finished = false;         // the run wrote its whole report
    // The run's lock on its output root, held while the result is kept: the caller's further files
    // are written under it.
    std::shared_ptr<RootLock> Lock;
};

}  // namespace serix
