#include "estimate/band_replicate.h"

#include <algorithm>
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
    const std::uint32_t limit = static_cast<std::uint32_t>(0x100000000ull - 0x100000000ull % n);
    for (;;) {
        const std::uint32_t x = static_cast<std::uint32_t>(gen());
        if (limit == 0 || x < limit) return x % n;
    }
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
                         const std::atomic<bool>* stop) {
    RunState st;
    RestorePreparedSeries(p, drawn, st);
    st.Stop = stop;
    ScopedGenerator own(gen);
    RunEstimation(st);
    return std::move(st.Est.FinalSeries);
}

}  // namespace serix
