#include "estimate/band.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "estimate/band_replicate.h"
#include "estimate/band_statistics.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/thread_pool.h"

namespace serix {

namespace {

void RunOne(const PreparedSeries& prepared, const Mat1<float>& full, const BandOptions& options,
            ReplicateSeries& out) {
    std::mt19937 gen = ReplicateGenerator(options.Seed, out.Index);
    const std::vector<int> drawn = DrawSeries(gen, prepared.Series.NumSeries);
    Mat1<float> series;
    try {
        series = RunReplicate(prepared, drawn, gen, options.Cancel);
    } catch (const Failure& f) {
        out.Failure = f.Text();
        return;
    } catch (const Cancelled&) {
        return;  // the band is cancelled as a whole
    }
    const int dims = full.Rows(), periods = full.Cols();
    std::vector<float> values(static_cast<std::size_t>(dims) * static_cast<std::size_t>(periods));
    std::vector<double> y(static_cast<std::size_t>(periods));
    for (int d = 1; d <= dims; ++d) {
        for (int t = 1; t <= periods; ++t) y[static_cast<std::size_t>(t - 1)] = series(d, t);
        if (!AlignToFull(full.Row(d) + 1, y)) {
            out.Failure = "dimension " + IntText(d) + " came out without spread or with a value that is not a number";
            return;
        }
        float* row = values.data() + static_cast<std::size_t>(d - 1) * static_cast<std::size_t>(periods);
        for (int t = 1; t <= periods; ++t) row[t - 1] = static_cast<float>(y[static_cast<std::size_t>(t - 1)]);
    }
    out.Values = std::move(values);
}

bool CancelAsked(const BandOptions& o) { return o.Cancel != nullptr && o.Cancel->load(std::memory_order_relaxed); }

// The replicates in order, failed ones with their reason.
Note FailureNote(const std::vector<ReplicateSeries>& reps, int replicates, int failed) {
    std::string first;
    for (std::size_t k = 0; k < reps.size() && first.empty(); ++k)
        if (reps[k].Values.empty()) first = reps[k].Failure;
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

std::optional<std::vector<ReplicateSeries>> RunReplicates(const PreparedSeries& prepared, const Mat1<float>& full,
                                                          const BandOptions& options, int first, int last) {
    first = std::max(0, first);
    last = std::min(last, std::max(0, options.Replicates));
    std::vector<ReplicateSeries> reps(static_cast<std::size_t>(std::max(0, last - first)));
    const int count = static_cast<int>(reps.size());
    if (count == 0 || full.Rows() < 1) return reps;
    for (int i = 0; i < count; ++i) reps[static_cast<std::size_t>(i)].Index = first + i;
    const int threads = options.Threads > 0 ? options.Threads : AllCores();
    ThreadPool pool(std::min(threads, count));
    const bool completed = pool.ForEach(
        count, [&](int i) { RunOne(prepared, full, options, reps[static_cast<std::size_t>(i)]); },
        [&](int done) { return !CancelAsked(options) && (!options.Progress || options.Progress(done, count)); });
    if (!completed || CancelAsked(options)) return std::nullopt;
    return reps;
}

BandResult MergeReplicates(std::vector<ReplicateSeries> reps, int dims, int periods, const BandOptions& options) {
    BandResult result;
    result.Replicates = std::max(0, options.Replicates);
    result.Seed = options.Seed;
    const int replicates = result.Replicates;
    std::sort(reps.begin(), reps.end(),
              [](const ReplicateSeries& a, const ReplicateSeries& b) { return a.Index < b.Index; });
    const std::size_t cells = static_cast<std::size_t>(dims) * static_cast<std::size_t>(periods);
    bool fits = static_cast<int>(reps.size()) == replicates;
    for (std::size_t k = 0; fits && k < reps.size(); ++k)
        fits = reps[k].Index == static_cast<int>(k) && (reps[k].Values.empty() || reps[k].Values.size() == cells);
    if (!fits)
        throw Failure("Serix", "The band's parts do not hold replicates 1 to " + IntText(replicates) +
                                   " once each, on " + IntText(dims) + " dimension(s) of " + IntText(periods) +
                                   " periods.");
    if (replicates == 0 || dims < 1) return result;

    std::vector<int> good;
    for (int k = 0; k < replicates; ++k)
        if (!reps[static_cast<std::size_t>(k)].Values.empty()) good.push_back(k);
    result.Failed = replicates - static_cast<int>(good.size());
    if (static_cast<double>(result.Failed) > kBandFailureShareNoted * replicates)
        result.Notes.push_back(FailureNote(reps, replicates, result.Failed));
    if (good.empty()) return result;

    auto at = [&](int k, int d, int t) {
        return reps[static_cast<std::size_t>(k)]
            .Values[static_cast<std::size_t>(d - 1) * static_cast<std::size_t>(periods) + static_cast<std::size_t>(t - 1)];
    };
    result.Lower.Redim(dims, periods);
    result.Upper.Redim(dims, periods);
    std::vector<double> column(good.size());
    for (int d = 1; d <= dims; ++d) {
        for (int t = 1; t <= periods; ++t) {
            for (std::size_t r = 0; r < good.size(); ++r) column[r] = at(good[r], d, t);
            std::sort(column.begin(), column.end());
            result.Lower(d, t) = static_cast<float>(SortedQuantile(column, kBandLowerQuantile));
            result.Upper(d, t) = static_cast<float>(SortedQuantile(column, kBandUpperQuantile));
        }
    }
    if (options.KeepReplicates) {
        for (int k : good) {
            Mat1<float> m(dims, periods);
            for (int d = 1; d <= dims; ++d)
                for (int t = 1; t <= periods; ++t) m(d, t) = at(k, d, t);
            result.Aligned.push_back(std::move(m));
        }
    }
    return result;
}

BandResult ComputeBand(const PreparedSeries& prepared, const Mat1<float>& full, const BandOptions& options) {
    const int replicates = std::max(0, options.Replicates);
    if (replicates == 0 || full.Rows() < 1) {
        BandResult empty;
        empty.Replicates = replicates;
        empty.Seed = options.Seed;
        return empty;
    }
    std::optional<std::vector<ReplicateSeries>> reps = RunReplicates(prepared, full, options, 0, replicates);
    if (!reps) {
        BandResult cancelled;
        cancelled.Replicates = replicates;
        cancelled.Seed = options.Seed;
        cancelled.Cancelled = true;
        return cancelled;
    }
    return MergeReplicates(std::move(*reps), full.Rows(), full.Cols(), options);
}

}  // namespace serix
