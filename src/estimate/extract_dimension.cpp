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

// A weight (or reading) of magnitude 2^-40 to 2^40: a product of a reading pair and a weight then
// lies within 2^-120 to 2^120, never 0, so the participation test can be left out.
bool InSafeRange(float x) { return std::fabs(x) >= 0x1p-40f && std::fabs(x) <= 0x1p40f; }

// The pair estimates of period t in ascending s: the periods met are the set bits of `met`
// between words `firstWord` and `lastWord`, which are cleared on the way, as are their sums.
// Returns the number of periods that count (k) and leaves their sum of estimates in `value`.
int CollectPairs(std::uint64_t* met, int firstWord, int lastWord, PairSum* sums, float& value) {
    int k = 0;
    value = 0.0f;
    for (int word = firstWord; word <= lastWord; ++word) {
        std::uint64_t bits = met[word];
        met[word] = 0;
        while (bits != 0) {
            const int s = word * 64 + std::countr_zero(bits);
            bits &= bits - 1;
            PairSum& p = sums[s];
            // Weights that cancel leave no defined mean ratio: the pair does not count.
            if (p.Weight != 0.0f) {
                ++k;
                value = value + p.Total / p.Weight;
            }
            p = PairSum{};
        }
    }
    return k;
}

// The pair estimates of period t in ascending s when most periods of lowest..highest were met:
// a walk over the range, clearing the sums on the way.
int WalkPairs(int lowest, int highest, PairSum* sums, float& value) {
    int k = 0;
    value = 0.0f;
    for (int s = lowest; s <= highest; ++s) {
        PairSum& p = sums[s];
        if (p.Weight != 0.0f) {
            ++k;
            value = value + p.Total / p.Weight;
        }
        p = PairSum{};
    }
    return k;
}

// The readings of one series met at t: for each of its readings s in first..last-1 that takes
// part, the pair's contribution is added to the sums of s (and s is marked met when kMark).
template <bool kMark>
void AddSeriesPairs(const SeriesVisit& v, const int* seriesPeriods, const float* seriesValues, const float* latent,
                    PairSum* sums, std::uint64_t* met) {
    const float a = v.a, w = v.w;
    auto add = [&](int s, float c) {
        PairSum& p = sums[s];
        p.Total = p.Total + c;
        p.Weight = p.Weight + w;
        if constexpr (kMark) met[s >> 6] |= std::uint64_t{1} << (s & 63);
    };
    int q = v.first;
    if (v.quick) {
        for (; q + 4 <= v.last; q += 4) {
            Floats4 b;
            std::memcpy(&b, seriesValues + q, sizeof b);
            Floats4 r = a / b;
            if (v.inverse) r = 1.0f / r;
            const int* s = seriesPeriods + q;
            const Floats4 l = {latent[s[0]], latent[s[1]], latent[s[2]], latent[s[3]]};
            const Floats4 c = r * w * l;
            add(s[0], c[0]);
            add(s[1], c[1]);
            add(s[2], c[2]);
            add(s[3], c[3]);
        }
    }
    for (; q < v.last; ++q) {
        const float b = seriesValues[q];
        const float ba = b * a;
        if (ba * w == 0.0f) continue;
        const int s = seriesPeriods[q];
        float r = a / b;
        if (v.inverse) r = 1.0f / r;
        const float rw = r * w;
        add(s, rw * latent[s]);
    }
}

// One pass of the recursion over the reading index. For period t it visits only the series read
// at t and, for each, its readings s in the comparison range (packed together, in ascending s),
// accumulating per s; the pair estimates are then added in ascending s. For a fixed s the series
// come in ascending order, so every float operation happens in the order of the plain loops and
// the result is the same to the last bit.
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

    int carry = forward ? 1 : np;
    const int step = forward ? 1 : -1;
    for (int t = forward ? 2 : np - 1; t >= 1 && t <= np; t += step) {
        int lowest = np + 1, highest = 0;
        std::int64_t readings = 0;
        int n = 0;
        for (int e = periodStart[t]; e < periodStart[t + 1]; ++e) {
            const int i = periodSeries[e];
            // The series' readings before t (forward) or after t (backward).
            const int here = periodReading[e];
            const int first = forward ? seriesStart[i] : here + 1;
            const int last = forward ? here : seriesStart[i + 1];
            if (first >= last) continue;
            lowest = std::min(lowest, seriesPeriods[first]);
            highest = std::max(highest, seriesPeriods[last - 1]);
            readings += last - first;
            const float w = weight[i];
            visits[++n] = {first, last, seriesValues[here], w, sign[i] < 0, InSafeRange(w) && seriesSafe[i] != 0};
        }
        float value = 0.0f;
        int k = 0;
        // Many readings over a short range meet most of its periods: walking the range is then
        // cheaper than marking each period met.
        if (n > 0 && highest - lowest < 2 * readings) {
            for (int j = 1; j <= n; ++j) AddSeriesPairs<false>(visits[j], seriesPeriods, seriesValues, latent, sums, met);
            k = WalkPairs(lowest, highest, sums, value);
        } else if (n > 0) {
            for (int j = 1; j <= n; ++j) AddSeriesPairs<true>(visits[j], seriesPeriods, seriesValues, latent, sums, met);
            k = CollectPairs(met, lowest >> 6, highest >> 6, sums, value);
        }
        dyads[t] = k;
        latent[t] = k > 0 ? value / static_cast<float>(k) : latent[carry];
        carry = t;
    }
}

}  // namespace

void ExtractDimension(RunState& st) {
    if (!extraction::BeginExtraction(st)) return;
    if (!ReadingIndexIsCurrent(st)) BuildReadingIndex(st);
    for (int col = 1; col <= 2; ++col) {
        StopIfAsked(st);
        extraction::StartPass(st, col);
        SparsePass(st, col);
        extraction::EndPass(st);
    }
    extraction::AverageAndRescale(st);
    if (!st.Est.PeriodCountsDone) {
        ComputePeriodCounts(st);
        st.Est.PeriodCountsDone = true;
    }
}

}  // namespace serix
