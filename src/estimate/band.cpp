// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/band.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "estimate/band_replicate.h"
#include "estimate/band_statistics.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "platform/number_text.h"
#include "platform/thread_pool.h"

namespace serix {

namespace {

// What each replicate leaves: its aligned series, dimension by dimension, or why it failed.
struct ReplicateOutcomes {
    int dims = 0, periods = 0;
    std::vector<float> values;         // (replicate, dimension, period), row-major
    std::vector<unsigned char> ok;
    std::vector<std::string> failure;

    float* Row(int k, int d) {
        return values.data() + (static_cast<std::size_t>(k) * static_cast<std::size_t>(dims) +
                                static_cast<std::size_t>(d - 1)) *
                                   static_cast<std::size_t>(periods);
    }
};

void RunOne(const PreparedSeries& prepared, const Mat1<float>& full, const BandOptions& options, int k,
            ReplicateOutcomes& out) {
    const std::uint64_t seed = options.Seed;
    std::mt19937 gen = ReplicateGenerator(seed, k);
    const std::vector<int> drawn = DrawSeries(gen, prepared.Series.NumSeries);
    const ReplicateVariation variation = options.Construction == BandConstruction::Centred
                                             ? DrawVariation(gen, prepared.Settings)
                                             : ReplicateVariation{};
    Mat1<float> series;
    try {
        series = RunReplicate(prepared, drawn, gen, options.Cancel, variation);
    } catch (const Failure& f) {
        out.failure[static_cast<std::size_t>(k)] = f.Text();
        return;
    } catch (const Cancelled&) {
        return;  // the band is cancelled as a whole
    }
    std::vector<double> y(static_cast<std::size_t>(out.periods));
    for (int d = 1; d <= out.dims; ++d) {
        for (int t = 1; t <= out.periods; ++t) y[static_cast<std::size_t>(t - 1)] = series(d, t);
        if (!AlignToFull(full.Row(d) + 1, y)) {
            out.failure[static_cast<std::size_t>(k)] =
                "dimension " + IntText(d) + " came out without spread or with a value that is not a number";
            return;
        }
        float* row = out.Row(k, d);
        for (int t = 1; t <= out.periods; ++t) row[t - 1] = static_cast<float>(y[static_cast<std::size_t>(t - 1)]);
    }
    out.ok[static_cast<std::size_t>(k)] = 1;
}

bool CancelAsked(const BandOptions& o) { return o.Cancel != nullptr && o.Cancel->load(std::memory_order_relaxed); }

Note FailureNote(const ReplicateOutcomes& out, int replicates, int failed) {
    std::string first;
    for (std::size_t k = 0; k < out.ok.size() && first.empty(); ++k)
        if (!out.ok[k]) first = out.failure[k];
    if (replicates == 1)
        return {NoteKind::BandFailures, "The one band replicate failed (" + first + "); no band was formed.", {}};
    if (failed == replicates)
        return {NoteKind::BandFailures,
                "All " + IntText(replicates) + " band replicates failed (the first: " + first + "); no band was formed.",
                {}};
    const std::string leftOut = failed == 1 ? "was left out (" : "were left out (the first: ";
    return {NoteKind::BandFailures,
            IntText(failed) + " of " + IntText(replicates) + " band replicates failed and " + leftOut + first +
                "); the band rests on the other " + IntText(replicates - failed) + ".",
            {}};
}

}  // namespace

BandResult ComputeBand(const PreparedSeries& prepared, const Mat1<float>& full, const BandOptions& options) {
    BandResult result;
    result.Replicates = std::max(0, options.Replicates);
    result.Seed = options.Seed;
    result.Construction = options.Construction;
    const int replicates = result.Replicates;
    if (replicates == 0 || full.Rows() < 1) return result;

    ReplicateOutcomes out;
    out.dims = full.Rows();
    out.periods = full.Cols();
    // Every replicate's series, its outcome and its place in the percentiles' sort (and its copy
    // when the replicates are kept): checked before any of it is made.
    const std::uint64_t cells = static_cast<std::uint64_t>(out.dims) * static_cast<std::uint64_t>(out.periods);
    const std::uint64_t perReplicate = cells * sizeof(float) * (options.KeepReplicates ? 2 : 1) + sizeof(unsigned char) +
                                       sizeof(std::string) + sizeof(int) + sizeof(double);
    const std::string table = "the band's table of " + IntText(replicates) + " replicates x " + IntText(out.dims) +
                              (out.dims == 1 ? " dimension x " : " dimensions x ") + IntText(out.periods) + " periods";
    CheckTableSize(table, static_cast<std::uint64_t>(replicates), perReplicate);
    std::vector<int> good;
    std::vector<double> at;
    WithMemory(table, static_cast<std::uint64_t>(replicates) * perReplicate, [&] {
        out.values.resize(static_cast<std::size_t>(replicates) * static_cast<std::size_t>(cells));
        out.ok.assign(static_cast<std::size_t>(replicates), 0);
        out.failure.assign(static_cast<std::size_t>(replicates), std::string());
        good.reserve(static_cast<std::size_t>(replicates));
        at.reserve(static_cast<std::size_t>(replicates));
    });

    const int threads = options.Threads > 0 ? options.Threads : AllCores();
    ThreadPool pool(std::min(threads, replicates));
    const bool completed = pool.ForEach(
        replicates, [&](int k) { RunOne(prepared, full, options, k, out); },
        [&](int done) { return !CancelAsked(options) && (!options.Progress || options.Progress(done, replicates)); });
    if (!completed || CancelAsked(options)) {
        result.Cancelled = true;
        return result;
    }

    for (int k = 0; k < replicates; ++k)
        if (out.ok[static_cast<std::size_t>(k)]) good.push_back(k);
    result.Failed = replicates - static_cast<int>(good.size());
    if (static_cast<double>(result.Failed) > kBandFailureShareNoted * replicates)
        result.Notes.push_back(FailureNote(out, replicates, result.Failed));
    if (good.empty()) return result;

    result.Lower.Redim(out.dims, out.periods);
    result.Upper.Redim(out.dims, out.periods);
    at.resize(good.size());
    for (int d = 1; d <= out.dims; ++d) {
        for (int t = 1; t <= out.periods; ++t) {
            for (std::size_t r = 0; r < good.size(); ++r) at[r] = out.Row(good[r], d)[t - 1];
            std::sort(at.begin(), at.end());
            // Centred: the replicates' median is moved onto the estimate, and the percentiles with it.
            const double shift = options.Construction == BandConstruction::Centred
                                     ? static_cast<double>(full(d, t)) - SortedQuantile(at, 0.5)
                                     : 0.0;
            result.Lower(d, t) = static_cast<float>(SortedQuantile(at, kBandLowerQuantile) + shift);
            result.Upper(d, t) = static_cast<float>(SortedQuantile(at, kBandUpperQuantile) + shift);
        }
    }
    if (options.KeepReplicates) {
        for (int k : good) {
            Mat1<float> m(out.dims, out.periods);
            for (int d = 1; d <= out.dims; ++d)
                for (int t = 1; t <= out.periods; ++t) m(d, t) = out.Row(k, d)[t - 1];
            result.Aligned.push_back(std::move(m));
        }
    }
    return result;
}

}  // namespace serix
