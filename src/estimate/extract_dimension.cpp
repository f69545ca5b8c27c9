#include "estimate/extract_dimension.h"

#include <algorithm>

#include "estimate/extraction_steps.h"

namespace serix {

namespace {

// One pass of the recursion over the reading index. For period t it visits only the series read
// at t and, for each, its readings s in the comparison range, accumulating per s; the pair
// estimates are then added in ascending s. For a fixed s the series come in ascending order,
// so every float operation happens in the order of the plain loops and the result is the same
// to the last bit.
void SparsePass(RunState& st, int col) {
    const int np = st.Settings.NumPeriods;
    const bool forward = col == 1;
    const Mat1<float>& sm = st.Series.SeriesMatrix;
    const float* weight = st.Est.ItemWeight.Data();
    const int* sign = st.Est.ItemSign.Data();
    float* latent = st.Est.Latent.Row(col);
    int* dyads = st.Est.DyadsPerPeriod.Data();

    ReadingIndex& ix = st.Est.Index;
    const int* periodStart = ix.PeriodStart.Data();
    const int* periodSeries = ix.PeriodSeries.Data();
    const int* periodReading = ix.PeriodReading.Data();
    const int* seriesStart = ix.SeriesStart.Data();
    const int* seriesPeriods = ix.SeriesPeriods.Data();
    float* pairTotal = ix.PairTotal.Data();
    float* pairWeight = ix.PairWeight.Data();
    int* pairCount = ix.PairCount.Data();
    int* touched = ix.Touched.Data();

    int carry = forward ? 1 : np;
    const int step = forward ? 1 : -1;
    for (int t = forward ? 2 : np - 1; t >= 1 && t <= np; t += step) {
        int met = 0;
        for (int e = periodStart[t]; e < periodStart[t + 1]; ++e) {
            const int i = periodSeries[e];
            const float* row = sm.Row(i);
            const float a = row[t];
            const float w = weight[i];
            const bool inverse = sign[i] < 0;
            // The series' readings before t (forward) or after t (backward).
            const int here = periodReading[e];
            const int first = forward ? seriesStart[i] : here + 1;
            const int last = forward ? here : seriesStart[i + 1];
            for (int q = first; q < last; ++q) {
                const int s = seriesPeriods[q];
                const float b = row[s];
                const float ba = b * a;
                if (ba * w == 0.0f) continue;
                float r = a / b;
                if (inverse) r = 1.0f / r;
                if (pairCount[s]++ == 0) touched[++met] = s;
                const float rw = r * w;
                pairTotal[s] = pairTotal[s] + rw * latent[s];
                pairWeight[s] = pairWeight[s] + w;
            }
        }
        // The pair estimates go in ascending s: a few periods met in a long range are sorted,
        // many are found faster by walking the range.
        const int rangeFirst = forward ? 1 : t + 1;
        const int rangeLength = forward ? t - 1 : np - t;
        const bool sorted = met * 16 < rangeLength;
        if (sorted) std::sort(touched + 1, touched + met + 1);
        const int count = sorted ? met : rangeLength;
        float value = 0.0f;
        int k = 0;
        for (int j = 1; j <= count; ++j) {
            const int s = sorted ? touched[j] : rangeFirst + j - 1;
            if (pairCount[s] == 0) continue;
            // Weights that cancel leave no defined mean ratio: the pair does not count.
            if (pairWeight[s] != 0.0f) {
                ++k;
                value = value + pairTotal[s] / pairWeight[s];
            }
            pairTotal[s] = 0.0f;
            pairWeight[s] = 0.0f;
            pairCount[s] = 0;
        }
        dyads[t] = k;
        latent[t] = k > 0 ? value / static_cast<float>(k) : latent[carry];
        carry = t;
    }
}

}  // namespace

void ExtractDimension(RunState& st) {
    if (!extraction::BeginExtraction(st)) return;
    const ReadingIndex& ix = st.Est.Index;
    if (!ix.Built || ix.NumSeries != st.Series.NumSeries || ix.NumPeriods != st.Settings.NumPeriods)
        BuildReadingIndex(st);
    for (int col = 1; col <= 2; ++col) {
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
