// SPDX-License-Identifier: GPL-3.0-or-later
// The band's calibration on synthetic surveys with a known latent series: for each kind of data
// set, 20 sets; per set the band from B replicates, the truth's coverage, the band's width against
// the true spread of the estimate over fresh draws of items, the band from the polls' sampling
// error alone, and how the width follows the number of items read. Not run by CI; prints a table.
//
//   serix_band_coverage_study [B] [sets] [fresh-draws] [--no-smoothing]   (defaults 100, 20, 100)
//
// Columns: coverage of the truth (mean over sets, and its range), the band's mean width over the
// true 5-95% spread of the estimate over fresh item draws, the share of periods whose estimate
// lies in the band, the coverage of two variants (bias-corrected percentiles; a delete-one-item
// jackknife, estimate +- 1.645 SE, and its width ratio), the coverage of a band from the polls'
// sampling error alone, the rank correlation of width with items read, and the share of the
// largest tenth of errors in periods read by at most two items.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "estimate/band.h"
#include "estimate/band_replicate.h"
#include "estimate/band_statistics.h"
#include "support/band_study.h"

namespace {

using namespace serix;
using namespace serix::testing;

// Smoothing on, as the window's default, unless --no-smoothing.
bool smoothing = true;

struct Scenario {
    const char* name;
    SyntheticDesign design;
};

struct SetFigures {
    double coverage = 0, pollCoverage = 0, bcCoverage = 0, widthRatio = 0, rank = 0, estimateInside = 0;
    double jackCoverage = 0, jackWidthRatio = 0;
    double thinShareOfLargest = -1;  // share of the largest errors in periods read by at most 2 items
};

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); }

double MeanWidth(const std::vector<double>& lower, const std::vector<double>& upper) {
    double w = 0;
    for (std::size_t t = 0; t < lower.size(); ++t) w += upper[t] - lower[t];
    return w / static_cast<double>(lower.size());
}

// The normal distribution's quantile by bisection on erfc; precise enough for a study.
double NormalQuantile(double p) {
    double lo = -10, hi = 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        if (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p) lo = mid; else hi = mid;
    }
    return (lo + hi) / 2;
}
double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// The bias-corrected percentile band: each period's percentiles moved by how far the estimate
// sits off the replicates' median.
SimpleBand BiasCorrected(const BandResult& band, const std::vector<double>& estimate) {
    SimpleBand b;
    const double zl = NormalQuantile(kBandLowerQuantile), zu = NormalQuantile(kBandUpperQuantile);
    std::vector<double> at(band.Aligned.size());
    for (std::size_t t = 0; t < estimate.size(); ++t) {
        int below = 0;
        for (std::size_t r = 0; r < at.size(); ++r) {
            at[r] = band.Aligned[r](1, static_cast<int>(t) + 1);
            if (at[r] < estimate[t]) ++below;
        }
        std::sort(at.begin(), at.end());
        const double share = std::clamp((below + 0.5) / (static_cast<double>(at.size()) + 1.0), 0.001, 0.999);
        const double z0 = NormalQuantile(share);
        b.lower.push_back(SortedQuantile(at, NormalCdf(2 * z0 + zl)));
        b.upper.push_back(SortedQuantile(at, NormalCdf(2 * z0 + zu)));
    }
    return b;
}

// The delete-one-item jackknife: the estimate plus and minus 1.645 jackknife standard errors.
SimpleBand Jackknife(const RunState& st, const PreparedSeries& p, const std::vector<double>& estimate) {
    const int n = p.Series.NumSeries;
    std::vector<std::vector<double>> leaveOut;
    for (int i = 1; i <= n; ++i) {
        std::vector<int> drawn;
        for (int s = 1; s <= n; ++s)
            if (s != i) drawn.push_back(s);
        std::mt19937 gen = ReplicateGenerator(7, i);
        const Mat1<float> series = RunReplicate(p, drawn, gen);
        std::vector<double> y;
        for (int t = 1; t <= series.Cols(); ++t) y.push_back(series(1, t));
        if (AlignToFull(st.Est.FinalSeries.Row(1) + 1, y)) leaveOut.push_back(std::move(y));
    }
    SimpleBand b;
    const double m = static_cast<double>(leaveOut.size());
    const double z = NormalQuantile(kBandUpperQuantile);
    for (std::size_t t = 0; t < estimate.size(); ++t) {
        double mean = 0, ss = 0;
        for (const auto& y : leaveOut) mean += y[t];
        mean /= m;
        for (const auto& y : leaveOut) ss += (y[t] - mean) * (y[t] - mean);
        const double se = std::sqrt((m - 1) / m * ss);
        b.lower.push_back(estimate[t] - z * se);
        b.upper.push_back(estimate[t] + z * se);
    }
    return b;
}

SetFigures StudySet(const SyntheticDesign& design, int replicates, int freshDraws, const TempDir& dir) {
    SetFigures f;
    const SyntheticSurvey survey = MakeSyntheticSurvey(design);
    RunState st;
    const std::shared_ptr<const PreparedSeries> prepared = AnalyzeSurvey(st, survey, dir, smoothing);
    const std::vector<double> estimate = Estimate(st);
    const std::vector<double> truth = TruthOnMetric(survey, st);

    BandOptions options;
    options.Replicates = replicates;
    options.Seed = design.itemSeed;
    options.KeepReplicates = true;
    const BandResult band = ComputeBand(*prepared, st.Est.FinalSeries, options);
    std::vector<double> lower, upper, width, items;
    for (std::size_t t = 0; t < estimate.size(); ++t) {
        lower.push_back(band.Lower(1, static_cast<int>(t) + 1));
        upper.push_back(band.Upper(1, static_cast<int>(t) + 1));
        width.push_back(upper.back() - lower.back());
        items.push_back(survey.itemsRead[t]);
    }
    f.coverage = Coverage(truth, lower, upper);
    f.estimateInside = Coverage(estimate, lower, upper);
    f.rank = RankCorrelation(width, items);
    const SimpleBand bc = BiasCorrected(band, estimate);
    f.bcCoverage = Coverage(truth, bc.lower, bc.upper);
    const SimpleBand jack = Jackknife(st, *prepared, estimate);
    f.jackCoverage = Coverage(truth, jack.lower, jack.upper);

    // The true spread of the estimate over item draws: fresh items on the same latent series.
    std::vector<std::vector<double>> fresh;
    for (int m = 0; m < freshDraws; ++m) {
        SyntheticDesign other = design;
        other.itemSeed = design.itemSeed * 1000u + 500u + static_cast<unsigned>(m);
        RunState again;
        AnalyzeSurvey(again, MakeSyntheticSurvey(other), dir, smoothing);
        std::vector<double> e = Estimate(again);
        if (e.size() == estimate.size() && AlignToFull(st.Est.FinalSeries.Row(1) + 1, e)) fresh.push_back(std::move(e));
    }
    const SimpleBand spread = PercentileBand(fresh);
    f.widthRatio = MeanWidth(lower, upper) / MeanWidth(spread.lower, spread.upper);
    f.jackWidthRatio = MeanWidth(jack.lower, jack.upper) / MeanWidth(spread.lower, spread.upper);

    const SimpleBand poll = PollErrorBand(survey, st, replicates, design.itemSeed + 77u, dir, smoothing);
    f.pollCoverage = Coverage(truth, poll.lower, poll.upper);

    // Where the largest errors lie: the tenth of the periods (at least 2) furthest from the truth.
    std::vector<std::size_t> order(estimate.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::fabs(estimate[a] - truth[a]) > std::fabs(estimate[b] - truth[b]);
    });
    const std::size_t top = std::max<std::size_t>(2, estimate.size() / 10);
    int thin = 0, thinPeriods = 0;
    for (std::size_t i = 0; i < top; ++i) thin += survey.itemsRead[order[i]] <= 2 ? 1 : 0;
    for (int n : survey.itemsRead) thinPeriods += n <= 2 ? 1 : 0;
    if (thinPeriods > 0) f.thinShareOfLargest = static_cast<double>(thin) / static_cast<double>(top);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const int replicates = argc > 1 ? std::atoi(argv[1]) : 100;
    const int sets = argc > 2 ? std::atoi(argv[2]) : 20;
    const int freshDraws = argc > 3 ? std::atoi(argv[3]) : 100;
    smoothing = !(argc > 4 && std::string(argv[4]) == "--no-smoothing");
    //                                 periods items min max window inverse cases
    const Scenario scenarios[] = {
        {"10 annual, sparse", {10, 15, 2, 4, 0, 0.2, 1000, 0, 0}},
        {"10 annual, dense", {10, 30, 4, 9, 0, 0.2, 1000, 0, 0}},
        {"40 annual, sparse", {40, 40, 2, 6, 12, 0.2, 1000, 0, 0}},
        {"40 annual, dense", {40, 60, 6, 16, 24, 0.2, 1000, 0, 0}},
        {"80 annual, sparse", {80, 60, 2, 8, 20, 0.2, 1000, 0, 0}},
    };
    TempDir dir;
    std::printf("B = %d replicates, %d sets per kind, %d fresh item draws per set, smoothing %s; nominal "
                "coverage 90%%\n\n",
                replicates, sets, freshDraws, smoothing ? "on" : "off");
    std::printf("%-18s %8s %8s %7s %8s %8s %8s %8s %8s %9s %8s\n", "data sets", "coverage", "range", "width",
                "est.in", "BC cov.", "jack cov", "jack w", "poll cov", "rank(w,n)", "thin/big");
    for (const Scenario& sc : scenarios) {
        std::vector<double> cov, bc, ratio, poll, rank, thin, inside, jack, jackRatio;
        for (int k = 1; k <= sets; ++k) {
            SyntheticDesign design = sc.design;
            design.latentSeed = static_cast<unsigned>(k);
            design.itemSeed = static_cast<unsigned>(k);
            const SetFigures f = StudySet(design, replicates, freshDraws, dir);
            cov.push_back(f.coverage);
            inside.push_back(f.estimateInside);
            jack.push_back(f.jackCoverage);
            jackRatio.push_back(f.jackWidthRatio);
            bc.push_back(f.bcCoverage);
            ratio.push_back(f.widthRatio);
            poll.push_back(f.pollCoverage);
            rank.push_back(f.rank);
            if (f.thinShareOfLargest >= 0) thin.push_back(f.thinShareOfLargest);
        }
        char range[32];
        std::snprintf(range, sizeof range, "%.0f-%.0f%%", 100 * *std::min_element(cov.begin(), cov.end()),
                      100 * *std::max_element(cov.begin(), cov.end()));
        char thinText[16] = "-";
        if (!thin.empty()) std::snprintf(thinText, sizeof thinText, "%.0f%%", 100 * Mean(thin));
        std::printf("%-18s %7.1f%% %8s %7.2f %7.1f%% %7.1f%% %7.1f%% %8.2f %7.1f%% %9.2f %8s\n", sc.name,
                    100 * Mean(cov), range, Mean(ratio), 100 * Mean(inside), 100 * Mean(bc), 100 * Mean(jack),
                    Mean(jackRatio), 100 * Mean(poll), Mean(rank), thinText);
        std::fflush(stdout);
    }
    return 0;
}
