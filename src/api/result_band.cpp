// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/result_band.h"

#include <algorithm>

#include "api/option_table.h"
#include "platform/number_text.h"

namespace serix {

// Computes the replicate band of a finished run and writes its limits back into the results. Each
// way in passes on the same inputs: the prepared series, the final series as a (dimension, period)
// matrix, and options completed with what the run read in each dimension. AddBand does the whole
// job in one call, while RunBandPart and MergeResultBand split it, so both need the same result
// and options for the parts to belong to one band. AttachBand alone changes the results, and a
// cancelled AddBand returns before reaching it.
BandOptions BandOptionsOf(const AnalysisOptions& o) {
    BandOptions options;
    options.Replicates = o.BandReplicates;
    options.Seed = o.BandSeed;
    options.Threads = o.Threads;
    options.Construction = o.BandKind;
    return options;
}

// The count goes in as text, so it takes the same path as a caller's "band" option, and the
// options left out get the table's values for FrontEnd::Binding.
BandOptions DefaultBandOptions(int replicates) {
    return BandOptionsOf(OptionsFromTexts({{"band", {IntText(replicates)}}}, FrontEnd::Binding));
}

std::string BandProgressText(int done, int total) {
    return "Band: " + IntText(done) + " of " + IntText(total) + " replicates";
}

namespace {

// The run's final series, (dimension, period), as the series file has them.
Mat1<float> FullSeries(const AnalysisResult& result) {
    const int periods = static_cast<int>(result.Periods.size());
    Mat1<float> full(static_cast<int>(result.Series.size()), periods);
    // The matrix counts from 1 and the vectors from 0, so Series[0].Value[0] lands in full(1, 1).
    // Rows follow the position in Series, while WithItemsRead and AttachBand go by the Dimension
    // number; the two agree only while Series is in order of dimension.
    for (std::size_t d = 0; d < result.Series.size(); ++d)
        for (int p = 1; p <= periods; ++p)
            full(static_cast<int>(d) + 1, p) = result.Series[d].Value[static_cast<std::size_t>(p - 1)];
    return full;
}

// The options with the items the run read in each dimension and period.
BandOptions WithItemsRead(const AnalysisResult& result, BandOptions options) {
    options.ItemsRead.clear();
    for (const DimensionSeriesResult& ds : result.Series) {
        if (ds.Dimension < 1) continue;
        // Grows to the highest dimension met, so the order of the series does not matter. With
        // dimensions 1 and 3 the list ends with three entries, the middle one empty.
        if (static_cast<int>(options.ItemsRead.size()) < ds.Dimension) options.ItemsRead.resize(static_cast<std::size_t>(ds.Dimension));
        options.ItemsRead[static_cast<std::size_t>(ds.Dimension - 1)] = ds.Items;
    }
    options.HeldModels.clear();
    for (const DimensionRecord& d : result.DimensionInfo) {
        if (d.Dimension < 1) continue;
        if (static_cast<int>(options.HeldModels.size()) < d.Dimension) options.HeldModels.resize(static_cast<std::size_t>(d.Dimension));
        options.HeldModels[static_cast<std::size_t>(d.Dimension - 1)] = d.Readings;
    }
    return options;
}

// The band of the options, followed and cancelled as the request asks.
BandOptions OptionsOf(const AnalysisOptions& o, const BandRequest& request) {
    BandOptions options = BandOptionsOf(o);
    options.Cancel = request.Cancel;
    // The lambda holds a reference to the request, so the options must not outlive it. With no
    // Progress callback the left side is true, which lets the band go on and keeps the empty
    // function from being called.
    options.Progress = [&request](int done, int total) {
        return !request.Progress || request.Progress(done, total, BandProgressText(done, total));
    };
    return options;
}

}  // namespace

BandResult ComputeResultBand(const AnalysisResult& result, const PreparedSeries& prepared,
                             const BandOptions& options) {
    return ComputeBand(prepared, FullSeries(result), WithItemsRead(result, options));
}

std::optional<std::vector<ReplicateSeries>> RunBandPart(const AnalysisResult& result, const PreparedSeries& prepared,
                                                        const AnalysisOptions& o, const BandRequest& request,
                                                        int first, int last) {
    return RunReplicates(prepared, FullSeries(result), WithItemsRead(result, OptionsOf(o, request)), first, last);
}

BandResult MergeResultBand(const AnalysisResult& result, const std::vector<ReplicateSeries>& replicates,
                           const AnalysisOptions& o, const BandRequest& request) {
    return MergeReplicates(replicates, FullSeries(result), WithItemsRead(result, OptionsOf(o, request)));
}

std::vector<Note> AttachBand(AnalysisResult& result, const BandResult& band) {
    result.Band = BandSummary{band.Replicates, band.Failed, band.Seed, BandConstructionName(band.Construction)};
    for (DimensionSeriesResult& ds : result.Series) {
        // Cleared before the range check, so that a dimension the new band does not cover cannot
        // keep the limits of an earlier one.
        ds.Lower.clear();
        ds.Upper.clear();
        if (ds.Dimension < 1 || ds.Dimension > band.Lower.Rows()) continue;
        for (int p = 1; p <= band.Lower.Cols(); ++p) {
            ds.Lower.push_back(band.Lower(ds.Dimension, p));
            ds.Upper.push_back(band.Upper(ds.Dimension, p));
        }
    }
    // Erased before the new notes go in: the other way round, this band's own note on failed
    // replicates would be removed too.
    std::erase_if(result.Notes, [](const Note& n) { return n.Kind == NoteKind::BandFailures; });
    result.Notes.insert(result.Notes.end(), band.Notes.begin(), band.Notes.end());
    return band.Notes;
}

std::optional<std::vector<Note>> AddBand(AnalysisResult& result, const PreparedSeries& prepared,
                                         const AnalysisOptions& o, const BandRequest& request) {
    const BandResult band = ComputeResultBand(result, prepared, OptionsOf(o, request));
    if (band.Cancelled) return std::nullopt;
    return AttachBand(result, band);
}

}  // namespace serix
