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
    // Both are set once by MakeOutcomes; Row's arithmetic and every loop over the table rest on
    // them.
    int dims = 0, periods = 0;
    int first = 0;                     // the replicate number of row 0
    std::vector<float> values;         // (replicate, dimension, period), row-major
    // A byte per replicate rather than vector<bool>: pool threads set neighbouring entries at the
    // same time, and packed bits would share one memory location.
    std::vector<unsigned char> ok;
    std::vector<unsigned char> unsmoothed;  // ran without the run's smoothing
    // Stays empty for a replicate that succeeded and for one stopped by a cancel.
    std::vector<std::string> failure;

    // k counts from 0 within this table and is not the replicate number, d counts from 1. With 2
    // dimensions and 10 periods, Row(3, 2) starts at value (3 * 2 + 1) * 10 = 70. A replicate's
    // dimensions lie one after another, so Row(k, 1) also starts the whole block that
    // RunReplicates and MergeReplicates copy in one go.
    float* Row(int k, int d) {
        return values.data() + (static_cast<std::size_t>(k) * static_cast<std::size_t>(dims) +
                                static_cast<std::size_t>(d - 1)) *
                                   static_cast<std::size_t>(periods);
    }
};

// Runs on a pool thread and writes only the entries of its own k, so the outcomes need no lock.
// Each way out before the end leaves ok[k] at 0.
void RunOne(const PreparedSeries& prepared, const Mat1<float>& full, const BandOptions& options, int k,
            ReplicateOutcomes& out) {
    const std::uint64_t seed = options.Seed;
    // Seeded by the replicate's number in the whole band, not its row: in a part that starts at
    // 40, row 2 draws as replicate 42. The order of draws from gen (items, variation, then those
    // in RunReplicate) is part of the result; changing it changes the band of every seed.
    std::mt19937 gen = ReplicateGenerator(seed, out.first + k);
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
        // The entry now looks like a failure without a reason. It is never counted, because RunAll
        // sees the cancel flag and returns false, and its callers then drop the whole table.
        return;  // the band is cancelled as a whole
    }
    std::vector<double> y(static_cast<std::size_t>(out.periods));
    for (int d = 1; d <= out.dims; ++d) {
        // The matrices count periods from 1 and y from 0, hence t - 1 here and the + 1 on full's
        // row below.
        for (int t = 1; t <= out.periods; ++t) y[static_cast<std::size_t>(t - 1)] = series(d, t);
        if (!AlignToFull(full.Row(d) + 1, y)) {
            // Rows of earlier dimensions may already be written; with ok[k] still 0 nobody reads
            // them.
            out.failure[static_cast<std::size_t>(k)] =
                "dimension " + IntText(d) + " came out without spread or with a value that is not a number";
            return;
        }
        float* row = out.Row(k, d);
        for (int t = 1; t <= out.periods; ++t) row[t - 1] = static_cast<float>(y[static_cast<std::size_t>(t - 1)]);
    }
    // Set only after every dimension was aligned, so a replicate counts as a whole or not at all.
    out.ok[static_cast<std::size_t>(k)] = 1;
    out.unsmoothed[static_cast<std::size_t>(k)] = variation.Unsmoothed ? 1 : 0;
}

bool CancelAsked(const BandOptions& o) { return o.Cancel != nullptr && o.Cancel->load(std::memory_order_relaxed); }

// Expects at least one failure. The wording depends on the counts: one replicate in all, all of
// them failed, or some; 6 of 100 failed gives a band that rests on the other 94.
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

// The outcomes' table for `count` replicates from `first` on, sized and checked before any of it
// is made.
ReplicateOutcomes MakeOutcomes(int dims, int periods, int first, int count, const BandOptions& options,
                               std::vector<int>& good, std::vector<double>& at) {
    ReplicateOutcomes out;
    out.dims = dims;
    out.periods = periods;
    out.first = first;
    // Every replicate's series, its outcome and its place in the percentiles' sort (and its copy
    // when the replicates are kept): checked before any of it is made.
    const std::uint64_t cells = static_cast<std::uint64_t>(out.dims) * static_cast<std::uint64_t>(out.periods);
    // Per replicate: its series (twice when kept), the bytes of ok and unsmoothed, the failure
    // text's string object, its entry in good, and a double in each of at, own and unsmoothed in
    // Percentiles. 2 dimensions of 50 periods are 100 cells, so 400 bytes of series, or 800 when
    // kept. A new table per replicate has to be added here too.
    const std::uint64_t perReplicate = cells * sizeof(float) * (options.KeepReplicates ? 2 : 1) +
                                       2 * sizeof(unsigned char) + sizeof(std::string) + sizeof(int) +
                                       3 * sizeof(double);
    const std::string table = "the band's table of " + IntText(count) + " replicates x " + IntText(out.dims) +
                              (out.dims == 1 ? " dimension x " : " dimensions x ") + IntText(out.periods) + " periods";
    CheckTableSize(table, static_cast<std::uint64_t>(count), perReplicate);
    WithMemory(table, static_cast<std::uint64_t>(count) * perReplicate, [&] {
        out.values.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(cells));
        // Starting from 0 makes success something a replicate has to report.
        out.ok.assign(static_cast<std::size_t>(count), 0);
        out.unsmoothed.assign(static_cast<std::size_t>(count), 0);
        out.failure.assign(static_cast<std::size_t>(count), std::string());
        // Only reserved: Percentiles fills good and sizes at, neither beyond count, so neither
        // allocates again there.
        good.reserve(static_cast<std::size_t>(count));
        at.reserve(static_cast<std::size_t>(count));
    });
    return out;
}

// Runs every replicate of `out`; false when cancelled.
bool RunAll(const PreparedSeries& prepared, const Mat1<float>& full, const BandOptions& options,
            ReplicateOutcomes& out) {
    // At least 1, since the callers return before making a table for no replicates; the pool gets
    // no more threads than there are replicates.
    const int count = static_cast<int>(out.ok.size());
    const int threads = options.Threads > 0 ? options.Threads : AllCores();
    ThreadPool pool(std::min(threads, count));
    const bool completed = pool.ForEach(
        count, [&](int k) { RunOne(prepared, full, options, k, out); },
        [&](int done) { return !CancelAsked(options) && (!options.Progress || options.Progress(done, count)); });
    // Asked once more because the flag may be set after the last progress call; replicates that
    // stopped for it would otherwise be taken as failed.
    return completed && !CancelAsked(options);
}

// The items read per period of dimension d, as far as the options tell (empty: none said).
const std::vector<int>& ItemsReadIn(const BandOptions& options, int d) {
    // Static, so that the returned reference outlives the call.
    static const std::vector<int> none;
    return d <= static_cast<int>(options.ItemsRead.size()) ? options.ItemsRead[static_cast<std::size_t>(d - 1)] : none;
}

// The variance the centred band adds where dimension d was not read (CarriedVariance): the step
// from the replicates that ran without smoothing when there are enough of them to form their own
// median (their movement is the series' own, not the smoothing's), else from all of them.
std::vector<double> CarriedIn(ReplicateOutcomes& out, const Mat1<float>& full, const BandOptions& options,
                              const std::vector<int>& good, bool split, int d) {
    // Pointers into the outcomes' table, not copies; they hold as long as out.values is not
    // resized.
    std::vector<const float*> rows;
    rows.reserve(good.size());
    for (int k : good)
        if (!split || out.unsmoothed[static_cast<std::size_t>(k)]) rows.push_back(out.Row(k, d));
    const double step = HalfMeanSquaredStep(rows.data(), rows.size(), out.periods);
    double mean = 0.0;
    for (int t = 1; t <= out.periods; ++t) mean += full(d, t);
    mean /= static_cast<double>(out.periods);
    double spread = 0.0;
    for (int t = 1; t <= out.periods; ++t) spread += (full(d, t) - mean) * (full(d, t) - mean);
    // The variance of the full-sample series over the periods, divided by their number: 1, 2, 3
    // has mean 2 and spread 2/3.
    spread /= static_cast<double>(out.periods);
    return CarriedVariance(ItemsReadIn(options, d), out.periods, step, spread);
}

// The band from the outcomes of replicates 0..Replicates-1.
void Percentiles(ReplicateOutcomes& out, const Mat1<float>& full, const BandOptions& options, std::vector<int>& good,
                 std::vector<double>& at, BandResult& result) {
    const int replicates = result.Replicates;
    // Rows are taken as replicate numbers, so the table must start at replicate 0. Ascending k
    // keeps good, and with it Aligned, in replicate order.
    for (int k = 0; k < replicates; ++k)
        if (out.ok[static_cast<std::size_t>(k)]) good.push_back(k);
    result.Failed = replicates - static_cast<int>(good.size());
    // Strictly more than the share: of 100 replicates, 5 failures pass without a note and 6 make
    // one.
    if (static_cast<double>(result.Failed) > kBandFailureShareNoted * replicates)
        result.Notes.push_back(FailureNote(out, replicates, result.Failed));
    // Lower and Upper stay empty, which tells the caller that there is no band; the note was
    // already added above.
    if (good.empty()) return;

    result.Lower.Redim(out.dims, out.periods);
    result.Upper.Redim(out.dims, out.periods);
    at.resize(good.size());
    std::vector<double> own, unsmoothed;
    own.reserve(good.size());
    unsmoothed.reserve(good.size());
    const bool centred = options.Construction == BandConstruction::Centred;
    std::size_t unsmoothedCount = 0;
    for (int k : good) unsmoothedCount += out.unsmoothed[static_cast<std::size_t>(k)] ? 1 : 0;
    // Both groups need two replicates: 4 unsmoothed of 10 split, 1 of 10 does not, and CarriedIn
    // then uses all the rows.
    const bool split = unsmoothedCount >= 2 && good.size() - unsmoothedCount >= 2;
    for (int d = 1; d <= out.dims; ++d) {
        // One value per period. The resampled band leaves it empty and moves on to the next period
        // before the place where it is indexed.
        const std::vector<double> carried = centred ? CarriedIn(out, full, options, good, split, d) : std::vector<double>();
        for (int t = 1; t <= out.periods; ++t) {
            // Filled anew for each period, as the sort below destroys the match between at[r] and
            // good[r].
            for (std::size_t r = 0; r < good.size(); ++r) at[r] = out.Row(good[r], d)[t - 1];
            if (!centred) {
                std::sort(at.begin(), at.end());
                result.Lower(d, t) = static_cast<float>(SortedQuantile(at, kBandLowerQuantile));
                result.Upper(d, t) = static_cast<float>(SortedQuantile(at, kBandUpperQuantile));
                continue;
            }
            own.clear();
            unsmoothed.clear();
            // Has to come before at is sorted: only until then does at[r] belong to replicate
            // good[r].
            for (std::size_t r = 0; r < good.size(); ++r)
                (out.unsmoothed[static_cast<std::size_t>(good[r])] ? unsmoothed : own).push_back(at[r]);
            std::sort(at.begin(), at.end());
            std::sort(own.begin(), own.end());
            std::sort(unsmoothed.begin(), unsmoothed.end());
            const PeriodBounds b =
                CentredBounds(at, own, unsmoothed, full(d, t), carried[static_cast<std::size_t>(t - 1)]);
            result.Lower(d, t) = static_cast<float>(b.Lower);
            result.Upper(d, t) = static_cast<float>(b.Upper);
        }
    }
    if (options.KeepReplicates) {
        for (int k : good) {
            Mat1<float> m(out.dims, out.periods);
            for (int d = 1; d <= out.dims; ++d)
                for (int t = 1; t <= out.periods; ++t) m(d, t) = out.Row(k, d)[t - 1];
            // Aligned and Unsmoothed grow together, so the same index in both means the same
            // replicate.
            result.Aligned.push_back(std::move(m));
            result.Unsmoothed.push_back(out.unsmoothed[static_cast<std::size_t>(k)] != 0);
        }
    }
}

BandResult EmptyBand(const BandOptions& options) {
    BandResult result;
    // A negative number asked for counts as none.
    result.Replicates = std::max(0, options.Replicates);
    result.Seed = options.Seed;
    result.Construction = options.Construction;
    return result;
}

}  // namespace

BandResult ComputeBand(const PreparedSeries& prepared, const Mat1<float>& full, const BandOptions& options) {
    BandResult result = EmptyBand(options);
    const int replicates = result.Replicates;
    if (replicates == 0 || full.Rows() < 1) return result;
    std::vector<int> good;
    std::vector<double> at;
    ReplicateOutcomes out = MakeOutcomes(full.Rows(), full.Cols(), 0, replicates, options, good, at);
    if (!RunAll(prepared, full, options, out)) {
        // Lower and Upper stay empty and Failed stays 0, even if some replicates had finished.
        result.Cancelled = true;
        return result;
    }
    Percentiles(out, full, options, good, at, result);
    return result;
}

std::optional<std::vector<ReplicateSeries>> RunReplicates(const PreparedSeries& prepared, const Mat1<float>& full,
                                                          const BandOptions& options, int first, int last) {
    // The range is cut to the band's own: with 100 replicates, -5 to 120 becomes 0 to 100. A
    // reversed range such as 80 to 60 gives a count of 0 and so an empty list, which is distinct
    // from the std::nullopt of a cancel.
    first = std::max(0, first);
    last = std::min(last, std::max(0, options.Replicates));
    const int count = std::max(0, last - first);
    std::vector<ReplicateSeries> reps;
    if (count == 0 || full.Rows() < 1) return reps;
    std::vector<int> good;
    std::vector<double> at;
    ReplicateOutcomes out = MakeOutcomes(full.Rows(), full.Cols(), first, count, options, good, at);
    if (!RunAll(prepared, full, options, out)) return std::nullopt;
    reps.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        ReplicateSeries& r = reps[static_cast<std::size_t>(k)];
        r.Index = first + k;
        r.Failure = std::move(out.failure[static_cast<std::size_t>(k)]);
        r.Unsmoothed = out.unsmoothed[static_cast<std::size_t>(k)] != 0;
        // Values left empty mark a failed replicate; MergeReplicates reads success back from that
        // alone.
        if (out.ok[static_cast<std::size_t>(k)]) r.Values.assign(out.Row(k, 1), out.Row(k, 1) + out.dims * out.periods);
    }
    return reps;
}

BandResult MergeReplicates(std::vector<ReplicateSeries> reps, const Mat1<float>& full, const BandOptions& options) {
    BandResult result = EmptyBand(options);
    const int replicates = result.Replicates;
    const int dims = full.Rows(), periods = full.Cols();
    // After the sort, position and Index must agree, which the check below uses to find gaps and
    // repeats: 0, 1, 1 fails at position 2.
    std::sort(reps.begin(), reps.end(),
              [](const ReplicateSeries& a, const ReplicateSeries& b) { return a.Index < b.Index; });
    const std::size_t cells = static_cast<std::size_t>(dims) * static_cast<std::size_t>(periods);
    bool fits = static_cast<int>(reps.size()) == replicates;
    for (std::size_t k = 0; fits && k < reps.size(); ++k)
        fits = reps[k].Index == static_cast<int>(k) && (reps[k].Values.empty() || reps[k].Values.size() == cells);
    if (!fits)
        throw Failure("Serix", "The band's parts do not hold replicates 1 to " + IntText(replicates) +
                                   " once each, on " + IntText(dims) + (dims == 1 ? " dimension" : " dimensions") +
                                   " of " + IntText(periods) + " periods.");
    // Comes after the check, so parts handed over for a band of no replicates still raise the
    // Failure.
    if (replicates == 0 || dims < 1) return result;
    std::vector<int> good;
    std::vector<double> at;
    ReplicateOutcomes out = MakeOutcomes(dims, periods, 0, replicates, options, good, at);
    // Rebuilds the table RunAll would have left, so that Percentiles forms the band just as it
    // does for ComputeBand. A failed replicate copies nothing and its row is never read.
    for (int k = 0; k < replicates; ++k) {
        ReplicateSeries& r = reps[static_cast<std::size_t>(k)];
        out.ok[static_cast<std::size_t>(k)] = r.Values.empty() ? 0 : 1;
        out.unsmoothed[static_cast<std::size_t>(k)] = r.Unsmoothed ? 1 : 0;
        out.failure[static_cast<std::size_t>(k)] = std::move(r.Failure);
        std::copy(r.Values.begin(), r.Values.end(), out.Row(k, 1));
    }
    Percentiles(out, full, options, good, at, result);
    return result;
}

}  // namespace serix
