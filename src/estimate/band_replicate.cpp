#include "estimate/band_replicate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "estimate/extract_dimension.h"
#include "estimate/run_estimation.h"
#include "platform/count_limits.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "platform/random.h"

namespace serix {

namespace {

// Uniform in 0..n-1 without the bias of a plain modulo; the same numbers on every platform,
// unlike the standard distributions.
std::uint32_t UniformBelow(std::mt19937& gen, std::uint32_t n) {
    const std::uint32_t limit = static_cast<std::uint32_t>(0x100000000ull - 0x100000000ull % n);
    for (;;) {
        const std::uint32_t x = static_cast<std::uint32_t>(gen());
        if (limit == 0 || x < limit) return x % n;
    }
}

// Every prepared reading moved by a draw of its poll's sampling error, in the order of Cells. A
// reading stays a reading: a draw that would leave none (0 or less) keeps the value read. Without
// the cases (prepared series kept by hand) the readings are as read.
Vec1<float> PolledReadings(const PreparedSeries& p, std::mt19937& gen) {
    Vec1<float> v = p.Cells.Value;
    if (p.CellCases.Size() != v.Size()) return v;
    for (int s = 1; s <= p.Series.NumSeries; ++s)
        for (int r = p.Cells.Start(s); r < p.Cells.Start(s + 1); ++r) {
            const float value = v(r);
            const double sd = PollErrorSD(RawCellMean(value, p.Series.SeriesMean(s), p.Series.SeriesSD(s)),
                                          p.CellCases(r), p.Series.SeriesSD(s), p.Difference(s) != 0);
            const float moved = static_cast<float>(value + sd * StandardNormal(gen));
            if (moved > 0.0f && std::isfinite(moved)) v(r) = moved;
        }
    return v;
}

}  // namespace

std::mt19937 ReplicateGenerator(std::uint64_t seed, int k) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(k)};
    return std::mt19937(seq);
}

std::vector<int> DrawSeries(std::mt19937& gen, int numSeries) {
    std::vector<int> drawn(static_cast<std::size_t>(numSeries));
    for (int& s : drawn) s = 1 + static_cast<int>(UniformBelow(gen, static_cast<std::uint32_t>(numSeries)));
    std::sort(drawn.begin(), drawn.end());
    return drawn;
}

Mat1<float> RunReplicate(const PreparedSeries& p, const std::vector<int>& drawn, std::mt19937& gen,
                         const std::atomic<bool>* stop, const ReplicateVariation& variation) {
    const int ns = static_cast<int>(drawn.size());
    RunState st;
    st.Stop = stop;
    st.Settings = p.Settings;
    if (variation.Unsmoothed) {
        st.Settings.SmoothingFlag = "N";
        st.Settings.StateSpaceSmoothing = false;
    }
    // The polls are drawn again first, every reading of every prepared series once, and the items
    // then drawn from them: a series drawn twice brings the same readings twice.
    const Vec1<float> polled = variation.PollError ? PolledReadings(p, gen) : Vec1<float>();
    const Vec1<float>& values = variation.PollError ? polled : p.Cells.Value;
    st.Est = p.Start;
    SeriesData& series = st.Series;
    series.NumSeries = ns;
    series.RecordsInRange = p.Series.RecordsInRange;
    series.SeriesMean.Redim(ns);
    series.SeriesSD.Redim(ns);
    series.SeriesNames.Redim(ns);
    st.Obs.ObsName.Redim(ns);
    st.Obs.ObsCases.Redim(ns);
    // Every series starts with weight 1, sign 1 and loading 0, as in the run.
    EstimationState& e = st.Est;
    e.ItemSign.Redim(ns);
    e.ItemWeight.Redim(ns);
    std::fill_n(e.ItemSign.Data() + 1, ns, 1);
    std::fill_n(e.ItemWeight.Data() + 1, ns, 1.0f);
    e.Loading.Redim(2, ns);
    e.PrevLoading.Redim(ns);
    // The drawn series' readings alone: the estimation runs on them without a matrix.
    std::int64_t readings = 0;
    for (const int from : drawn) readings += p.Cells.Start(from + 1) - p.Cells.Start(from);
    CheckTableSize("the readings of a band replicate (" + std::to_string(readings) + ")",
                   static_cast<std::uint64_t>(readings) + 1, sizeof(int) + sizeof(float));
    if (readings > kMaxCount)
        RaiseOverflow("the " + std::to_string(readings) + " readings of a band replicate are more than the " +
                      std::to_string(kMaxCount) + " a run can take");
    SeriesCells cells;
    cells.Start.Redim(ns + 1);
    cells.Period.Redim(static_cast<int>(readings));
    cells.Value.Redim(static_cast<int>(readings));
    int q = 0;
    for (int s = 1; s <= ns; ++s) {
        const int from = drawn[static_cast<std::size_t>(s - 1)];
        cells.Start(s) = q + 1;
        for (int r = p.Cells.Start(from); r < p.Cells.Start(from + 1); ++r) {
            ++q;
            cells.Period(q) = p.Cells.Period(r);
            cells.Value(q) = values(r);
        }
        series.SeriesMean(s) = p.Series.SeriesMean(from);
        series.SeriesSD(s) = p.Series.SeriesSD(from);
        series.SeriesNames(s) = p.Series.SeriesNames(from);
        st.Obs.ObsName(s) = p.Series.SeriesNames(from);
    }
    cells.Start(ns + 1) = q + 1;
    BuildReadingIndexFromCells(st, std::move(cells));

    // Only the final series matter here: the report's lines are neither kept nor, for its tables,
    // formed.
    st.Report.WriteFiles = false;
    st.Report.FormTables = false;
    st.Report.Log.OpenInMemory(p.Settings.OutputRoot + ".log");
    st.Report.Log.KeepText(false);
    ScopedGenerator own(gen);
    RunEstimation(st);
    return std::move(st.Est.FinalSeries);
}

}  // namespace serix
