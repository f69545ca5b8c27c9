// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/extract_dimension.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "estimate/extraction_steps.h"
#include "estimate/stop_request.h"

namespace serix {

namespace {

// Four floats handled as one: the compiler's vector type, which needs no instruction set beyond
// the target's baseline. Each lane gets the same IEEE operation as a single float would.
typedef float Floats4 __attribute__((vector_size(16)));
typedef int Ints4 __attribute__((vector_size(16)));
typedef float Floats2 __attribute__((vector_size(8)));

// A weight (or reading) of magnitude 2^-40 to 2^40: a product of a reading pair and a weight then
// lies within 2^-120 to 2^120, never 0, so the participation test can be left out.
bool InSafeRange(float x) { return std::fabs(x) >= 0x1p-40f && std::fabs(x) <= 0x1p40f; }

// The sum of a period's pair estimates, added term by term in ascending s. Its terms are formed
// first (independent divisions) and the additions, one long chain of dependent operations, are
// then spread over the next period's pairs, so that the processor runs the two side by side.
// A term may be +0 for a period that does not count: the sum starts at +0 and so is never -0,
// and adding +0 leaves its bits as they are.
struct PendingSum {
    const float* terms = nullptr;
    int next = 0, end = 0;  // terms next..end-1 are still to be added
    float value = 0.0f;
    int k = 0;       // periods that count
    int period = 0;  // the period estimated, 0 for none
    void AddRest() {
        float v = value;
        for (; next < end; ++next) v = v + terms[next];
        value = v;
    }
};

// The terms of period t's sum when the periods met are the set bits of `met` between words
// `firstWord` and `lastWord`, which are cleared on the way, as are their sums. Only the periods
// that count give a term; their number (k) is returned.
int CollectPairs(std::uint64_t* met, int firstWord, int lastWord, PairSum* sums, float* terms) {
    int k = 0;
    for (int word = firstWord; word <= lastWord; ++word) {
        std::uint64_t bits = met[word];
        met[word] = 0;
        while (bits != 0) {
            const int s = word * 64 + std::countr_zero(bits);
            bits &= bits - 1;
            PairSum& p = sums[s];
            // Weights that cancel leave no defined mean ratio: the pair does not count.
            const bool counts = p.Weight != 0.0f;
            terms[k] = p.Total / (counts ? p.Weight : 1.0f);
            k += counts ? 1 : 0;
            p = PairSum{};
        }
    }
    return k;
}

// The terms of period t's sum when most periods of lowest..highest were met: one for every period
// of the range, +0 for one that does not count, four at a time; the sums are cleared on the way.
// Returns the number of periods that count (k).
int WalkPairs(int lowest, int highest, PairSum* sums, float* terms) {
    const Floats4 one = {1.0f, 1.0f, 1.0f, 1.0f};
    Ints4 counted = {0, 0, 0, 0};
    int s = lowest;
    float* term = terms;
    for (; s + 4 <= highest + 1; s += 4, term += 4) {
        Floats4 low, high;
        std::memcpy(&low, sums + s, sizeof low);
        std::memcpy(&high, sums + s + 2, sizeof high);
        const Floats4 total = __builtin_shufflevector(low, high, 0, 2, 4, 6);
        const Floats4 weight = __builtin_shufflevector(low, high, 1, 3, 5, 7);
        const Ints4 counts = weight != 0.0f;  // all bits set where the period counts
        const Floats4 divisor = reinterpret_cast<Floats4>((reinterpret_cast<Ints4>(weight) & counts) |
                                                          (reinterpret_cast<Ints4>(one) & ~counts));
        const Floats4 q = reinterpret_cast<Floats4>(reinterpret_cast<Ints4>(total / divisor) & counts);
        std::memcpy(term, &q, sizeof q);
        counted -= counts;
        std::memset(static_cast<void*>(sums + s), 0, 4 * sizeof(PairSum));
    }
    int k = counted[0] + counted[1] + counted[2] + counted[3];
    for (; s <= highest; ++s, ++term) {
        PairSum& p = sums[s];
        const bool counts = p.Weight != 0.0f;
        *term = counts ? p.Total / p.Weight : 0.0f;
        k += counts ? 1 : 0;
        p = PairSum{};
    }
    return k;
}

// Reading q's pair with the reading at t (series visit v): its contribution is added to the sums
// of its period s (and s is marked met when kMark).
template <bool kMark>
__attribute__((always_inline)) inline void AddPair(const SeriesVisit& v, int q, const int* seriesPeriods,
                                                   const float* seriesValues, const float* latent, PairSum* sums,
                                                   std::uint64_t* met) {
    const float a = v.a, w = v.w;
    const float b = seriesValues[q];
    const float ba = b * a;
    if (ba * w == 0.0f) return;
    const int s = seriesPeriods[q];
    float r = a / b;
    if (v.inverse) r = 1.0f / r;
    const float rw = r * w;
    PairSum& p = sums[s];
    p.Total = p.Total + rw * latent[s];
    p.Weight = p.Weight + w;
    if constexpr (kMark) met[s >> 6] |= std::uint64_t{1} << (s & 63);
}

// The readings of one series met at t: for each of its readings s in first..last-1 that takes
// part, the pair's contribution is added to the sums of s (and s is marked met when kMark).
// Two terms of the pending sum are added with each four pairs while terms are left.
template <bool kMark>
void AddSeriesPairs(const SeriesVisit& v, const int* seriesPeriods, const float* seriesValues, const float* latent,
                    PairSum* sums, std::uint64_t* met, PendingSum& pending) {
    const float a = v.a, w = v.w;
    const int last = v.last;
    const bool inverse = v.inverse;
    // Two pairs' totals and weights are added to their periods' sums as one four-float
    // operation: the periods of a series differ, so the two sums are distinct.
    auto add = [&](int s, int u, Floats4 terms) __attribute__((always_inline)) {
        Floats2 ps, pu;
        std::memcpy(&ps, sums + s, sizeof ps);
        std::memcpy(&pu, sums + u, sizeof pu);
        const Floats4 p = __builtin_shufflevector(ps, pu, 0, 1, 2, 3) + terms;
        ps = __builtin_shufflevector(p, p, 0, 1);
        pu = __builtin_shufflevector(p, p, 2, 3);
        std::memcpy(static_cast<void*>(sums + s), &ps, sizeof ps);
        std::memcpy(static_cast<void*>(sums + u), &pu, sizeof pu);
        if constexpr (kMark) {
            met[s >> 6] |= std::uint64_t{1} << (s & 63);
            met[u >> 6] |= std::uint64_t{1} << (u & 63);
        }
    };
    const Floats4 weights = {w, w, w, w};
    // Four readings from q on, as four lanes of one operation each.
    auto four = [&](int q) __attribute__((always_inline)) {
        Floats4 b;
        std::memcpy(&b, seriesValues + q, sizeof b);
        Floats4 r = a / b;
        if (inverse) r = 1.0f / r;
        const int s0 = seriesPeriods[q], s1 = seriesPeriods[q + 1], s2 = seriesPeriods[q + 2], s3 = seriesPeriods[q + 3];
        const Floats4 l = {latent[s0], latent[s1], latent[s2], latent[s3]};
        const Floats4 c = r * w * l;
        add(s0, s1, __builtin_shufflevector(c, weights, 0, 4, 1, 5));
        add(s2, s3, __builtin_shufflevector(c, weights, 2, 6, 3, 7));
    };
    int q = v.first;
    if (v.quick) {
        const float* terms = pending.terms;
        int next = pending.next;
        float sum = pending.value;
        const int paired = std::min((last - q) / 4, (pending.end - next) / 2);
        for (int g = 0; g < paired; ++g, q += 4, next += 2) {
            sum = sum + terms[next];
            sum = sum + terms[next + 1];
            four(q);
        }
        pending.next = next;
        pending.value = sum;
        for (; q + 4 <= last; q += 4) four(q);
    }
    for (; q < last; ++q) AddPair<kMark>(v, q, seriesPeriods, seriesValues, latent, sums, met);
}

// Asks for the readings first..last-1 of a series (periods and values) to be brought into the
// cache ahead of their use. On a large run the readings do not fit in the cache, and a series'
// readings are too short a stretch for the processor's own prefetching to learn before they end.
__attribute__((always_inline)) inline void FetchReadings(const int* seriesPeriods, const float* seriesValues, int first,
                                                         int last) {
    constexpr int kPerLine = 64 / sizeof(float);
    for (int q = first; q < last; q += kPerLine) {
        __builtin_prefetch(seriesPeriods + q);
        __builtin_prefetch(seriesValues + q);
    }
    // The last line when the stretch ends in a line the steps above passed over.
    __builtin_prefetch(seriesPeriods + last - 1);
    __builtin_prefetch(seriesValues + last - 1);
}

// One pass of the recursion over the reading index. For period t it visits only the series read
// at t and, for each, its readings s in the comparison range (packed together, in ascending s),
// accumulating per s; the pair estimates are then added in ascending s. For a fixed s the series
// come in ascending order, so every float operation happens in the order of the plain loops and
// the result is the same to the last bit. The sum of period t's estimates is finished while the
// pairs of the next period are formed; the one pair of a series that needs t's own estimate (its
// reading at t) waits until the sum is done, and is the only contribution to the sums of t.
template <bool kFetch>
void SparsePass(RunState& st, int col) {
    const int np = st.Settings.NumPeriods;
    const bool forward = col == 1;
    const float* weight = st.Est.ItemWeight.Data();
    const int* sign = st.Est.ItemSign.Data();
    float* latent = st.Est.Latent.Row(col);
    int* dyads = st.Est.DyadsPerPeriod.Data();

    ReadingIndex& ix = st.Est.Index;
    const int* periodStart = ix.PeriodStart.Data();
    const int* periodSeries = ix.PeriodSeries.Data();
    const int* periodReading = ix.PeriodReading.Data();
    const int* seriesStart = ix.Cells.Start.Data();
    const int* seriesPeriods = ix.Cells.Period.Data();
    const float* seriesValues = ix.Cells.Value.Data();
    const char* seriesSafe = ix.SeriesSafe.Data();
    PairSum* sums = ix.PairSums.Data();
    std::uint64_t* met = ix.Met.data();
    SeriesVisit* visits = ix.Visits.Data();
    float* terms = ix.PairEstimates.Data();

    int carry = forward ? 1 : np;
    PendingSum pending{terms, 0, 0, 0.0f, 0, 0};
    auto finish = [&] {
        if (pending.period == 0) return;
        pending.AddRest();
        const int k = pending.k, t = pending.period;
        dyads[t] = k;
        latent[t] = k > 0 ? pending.value / static_cast<float>(k) : latent[carry];
        carry = t;
        pending.period = 0;
    };
    const int step = forward ? 1 : -1;
    // How far ahead the readings are asked for: entries of a period's list, and series visits.
    constexpr int kLookAhead = 8, kFetchAhead = 2;
    for (int t = forward ? 2 : np - 1; t >= 1 && t <= np; t += step) {
        int lowest = np + 1, highest = 0;
        std::int64_t readings = 0;
        int n = 0;
        const int endEntry = periodStart[t + 1];
        for (int e = periodStart[t]; e < endEntry; ++e) {
            // The ends of a series' readings a few entries ahead, which the lines below read.
            if (kFetch && e + kLookAhead < endEntry) {
                const int ahead = periodReading[e + kLookAhead];
                const int series = periodSeries[e + kLookAhead];
                __builtin_prefetch(seriesValues + ahead);
                __builtin_prefetch(seriesPeriods + (forward ? seriesStart[series] : ahead + 1));
                __builtin_prefetch(seriesPeriods + (forward ? ahead - 1 : seriesStart[series + 1] - 1));
            }
            const int i = periodSeries[e];
            // The series' readings before t (forward) or after t (backward).
            const int here = periodReading[e];
            int first = forward ? seriesStart[i] : here + 1;
            int last = forward ? here : seriesStart[i + 1];
            if (first >= last) continue;
            lowest = std::min(lowest, seriesPeriods[first]);
            highest = std::max(highest, seriesPeriods[last - 1]);
            readings += last - first;
            int held = 0;
            if (forward && seriesPeriods[last - 1] == pending.period) held = --last;
            if (!forward && seriesPeriods[first] == pending.period) held = first++;
            const float w = weight[i];
            visits[++n] = {first, last, held, seriesValues[here], w, sign[i] < 0, InSafeRange(w) && seriesSafe[i] != 0};
        }
        // Many readings over a short range meet most of its periods: walking the range is then
        // cheaper than marking each period met.
        const bool walk = n > 0 && highest - lowest < 2 * readings;
        for (int j = 1; kFetch && j <= std::min(n, kFetchAhead); ++j)
            FetchReadings(seriesPeriods, seriesValues, visits[j].first, visits[j].last);
        for (int j = 1; j <= n; ++j) {
            // A later series' readings arrive while this one's pairs are formed.
            if (kFetch && j + kFetchAhead <= n)
                FetchReadings(seriesPeriods, seriesValues, visits[j + kFetchAhead].first, visits[j + kFetchAhead].last);
            if (walk)
                AddSeriesPairs<false>(visits[j], seriesPeriods, seriesValues, latent, sums, met, pending);
            else
                AddSeriesPairs<true>(visits[j], seriesPeriods, seriesValues, latent, sums, met, pending);
        }
        finish();
        for (int j = 1; j <= n; ++j) {
            const SeriesVisit& v = visits[j];
            if (v.held == 0) continue;
            if (walk)
                AddPair<false>(v, v.held, seriesPeriods, seriesValues, latent, sums, met);
            else
                AddPair<true>(v, v.held, seriesPeriods, seriesValues, latent, sums, met);
        }
        int count = 0, k = 0;
        if (walk) {
            k = WalkPairs(lowest, highest, sums, terms);
            count = highest - lowest + 1;
        } else if (n > 0) {
            k = count = CollectPairs(met, lowest >> 6, highest >> 6, sums, terms);
        }
        pending = PendingSum{terms, 0, count, 0.0f, k, t};
    }
    finish();
}

}  // namespace

void ExtractDimension(RunState& st) {
    if (!extraction::BeginExtraction(st)) return;
    if (!ReadingIndexIsCurrent(st)) BuildReadingIndex(st);
    for (int col = 1; col <= 2; ++col) {
        StopIfAsked(st);
        extraction::StartPass(st, col);
        if (st.Est.Index.FetchAhead)
            SparsePass<true>(st, col);
        else
            SparsePass<false>(st, col);
        extraction::EndPass(st);
    }
    extraction::AverageAndRescale(st);
    if (!st.Est.PeriodCountsDone) {
        ComputePeriodCounts(st);
        st.Est.PeriodCountsDone = true;
    }
}

}  // namespace serix
