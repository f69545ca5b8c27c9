// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/band_study.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "estimate/band.h"
#include "estimate/band_statistics.h"
#include "platform/random.h"
#include "setup/options_panel.h"
#include "setup/startup.h"

namespace serix::testing {

namespace {

// Ranks start at 1, and equal values share the mean of the places they fill. For {10, 20, 20, 30}
// the tie covers sorted places 1 to 2 counted from 0, so both get (1 + 2) / 2 + 1 = 2.5 and the
// result is {1, 2.5, 2.5, 4}.
std::vector<double> MidRanks(const std::vector<double>& x) {
    std::vector<std::size_t> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
    std::vector<double> rank(x.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && x[order[j + 1]] == x[order[i]]) ++j;
        // Goes through order to put each rank back at its value's original position.
        for (std::size_t k = i; k <= j; ++k) rank[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
        i = j + 1;
    }
    return rank;
}

}  // namespace

std::shared_ptr<const PreparedSeries> AnalyzeSurvey(RunState& st, const SyntheticSurvey& survey, const TempDir& dir,
                                                    bool smoothing, int dimensions, bool keepPrepared, bool stateSpace) {
    const std::string path = dir.Write("survey.txt", SurveyText(survey));
    st.Report.WriteFiles = false;
    LoadInput(st, path, kFileAscii);
    // Must come before the settings below: selecting fills the year boxes from the records' dates
    // and resets the dimensions to 1 and smoothing to "Y", which would undo them.
    SelectAggregation(st, Aggregation::Annual);
    // The whole span of the truth, even where no item happens to be read at an end.
    SetPanelText(st, PanelField::BeginYear, std::to_string(kSyntheticFirstYear));
    // The last year is inclusive, hence the minus one: 30 periods end 29 years after the first.
    SetPanelText(st, PanelField::EndYear, std::to_string(kSyntheticFirstYear + survey.design.periods - 1));
    st.Settings.SmoothingFlag = smoothing && !stateSpace ? "Y" : "N";
    st.Settings.StateSpaceSmoothing = stateSpace;
    st.Settings.NumDimensions = dimensions;
    // Smoothing draws from the generator's start, as in a fresh process, so that a result never
    // depends on what ran before it.
    ProcessGenerator() = std::mt19937();
    return StartAnalysis(st, keepPrepared ? KeepForBand::Yes : KeepForBand::No);
}

std::vector<double> Estimate(const RunState& st) {
    std::vector<double> e;
    // The series counts periods from 1, while the returned vector counts from 0.
    for (int t = 1; t <= st.Est.FinalSeries.Cols(); ++t) e.push_back(st.Est.FinalSeries(1, t));
    return e;
}

std::vector<double> TruthOnMetric(const SyntheticSurvey& survey, const RunState& st) {
    std::vector<double> truth = survey.truth;
    // The row is indexed from 1, so adding 1 points at the first period. The truth is changed in
    // place, which is why a copy is passed.
    AlignToFull(st.Est.FinalSeries.Row(1) + 1, truth);
    return truth;
}

// Both bounds count as inside, so 3 of 4 periods within or on the band give 0.75. The bounds need
// at least as many entries as the truth; an empty truth gives 0.
double Coverage(const std::vector<double>& truth, const std::vector<double>& lower, const std::vector<double>& upper) {
    int inside = 0;
    for (std::size_t t = 0; t < truth.size(); ++t)
        if (lower[t] <= truth[t] && truth[t] <= upper[t]) ++inside;
    return truth.empty() ? 0.0 : static_cast<double>(inside) / static_cast<double>(truth.size());
}

// Takes the ordinary correlation of the mid-ranks, so only the order of the values matters. y
// needs as many entries as x.
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    const std::vector<double> rx = MidRanks(x), ry = MidRanks(y);
    const double n = static_cast<double>(x.size());
    const double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / n;
    const double my = std::accumulate(ry.begin(), ry.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // A constant side has equal ranks and a zero sum of squares; empty input also ends here with
    // zero sums, so the division is never reached.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// Quantiles are taken period by period, so a bound need not follow any single series. Each series
// must be at least as long as the first; no series gives an empty band.
SimpleBand PercentileBand(const std::vector<std::vector<double>>& aligned) {
    SimpleBand band;
    if (aligned.empty()) return band;
    std::vector<double> at(aligned.size());
    for (std::size_t t = 0; t < aligned.front().size(); ++t) {
        for (std::size_t r = 0; r < aligned.size(); ++r) at[r] = aligned[r][t];
        std::sort(at.begin(), at.end());
        band.lower.push_back(SortedQuantile(at, kBandLowerQuantile));
        band.upper.push_back(SortedQuantile(at, kBandUpperQuantile));
    }
    return band;
}

SimpleBand PollErrorBand(const SyntheticSurvey& survey, const RunState& st, int replicates, unsigned seed,
                         const TempDir& dir, bool smoothing) {
    // Kept apart from the process generator, which AnalyzeSurvey resets on each call; the redraws
    // therefore go on differing between replicates while the seed makes the whole band repeatable.
    std::mt19937 gen(seed);
    std::vector<std::vector<double>> aligned;
    for (int r = 0; r < replicates; ++r) {
        RunState again;
        AnalyzeSurvey(again, RedrawPolls(survey, gen), dir, smoothing);
        // A replicate with another number of periods cannot be compared period by period, so it is
        // left out. With the alignment test below, the band may rest on fewer series than
        // replicates.
        if (again.Settings.NumPeriods != st.Settings.NumPeriods) continue;
        std::vector<double> e = Estimate(again);
        if (AlignToFull(st.Est.FinalSeries.Row(1) + 1, e)) aligned.push_back(std::move(e));
    }
    return PercentileBand(aligned);
}

}  // namespace serix::testing
