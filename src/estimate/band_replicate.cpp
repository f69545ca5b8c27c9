// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/band_replicate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "estimate/prepared_series.h"
#include "estimate/run_estimation.h"
#include "platform/random.h"

namespace serix {

namespace {

// Uniform in 0..n-1 without the bias of a plain modulo; the same numbers on every platform,
// unlike the standard distributions.
std::uint32_t UniformBelow(std::mt19937& gen, std::uint32_t n) {
    // The largest multiple of n up to 2^32; draws at or above it are repeated. For n = 10 it is
    // 4294967290, so the six highest values are drawn again. When n divides 2^32 the cast wraps to
    // 0, which means every draw is accepted. n must be at least 1.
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
                         const std::atomic<bool>* stop, const ReplicateVariation& variation,
                         const std::vector<PassSmoothing>* held) {
    // The polls are drawn again first, every reading of every prepared series once, and the items
    // then drawn from them: a series drawn twice brings the same readings twice.
    const Vec1<float> polled = variation.PollError ? PolledReadings(p, gen) : Vec1<float>();
    RunState st;
    RestorePreparedSeries(p, drawn, st, variation.PollError ? &polled : nullptr);
    st.Stop = stop;
    if (held != nullptr && !held->empty()) st.HeldModels = held;
    if (variation.Unsmoothed) {
        st.Settings.SmoothingFlag = "N";
        st.Settings.StateSpaceSmoothing = false;
    }
    ScopedGenerator own(gen);
    RunEstimation(st);
    return std::move(st.Est.FinalSeries);
}

}  // namespace serix
