// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/estimation_notes.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/count_text.h"
#include "platform/number_format.h"
#include "platform/number_text.h"
#include "report/report_lines.h"

namespace serix {

namespace {

std::string Fixed(double x, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

void NoteTwoPeriodItems(RunState& st) {
    const EstimationState& e = st.Est;
    std::vector<std::string> names;
    double weight = 0.0, total = 0.0;
    for (int j = 1; j <= st.Series.NumSeries; ++j) {
        total += e.ItemWeight(j);
        // Two points always correlate +1 or -1 (or 0 when the estimate is equal at both).
        if (st.Obs.ObsCases(j) != 2 || !(std::fabs(e.Loading(1, j)) > 0.999f)) continue;
        names.push_back(st.Obs.ObsName(j));
        weight += e.ItemWeight(j);
    }
    if (names.empty()) return;
    const std::string share = total > 0.0 ? Fixed(100.0 * weight / total, 1) + "%" : std::string("none");
    st.AddNote({NoteKind::TwoPeriodItems,
                CountText(static_cast<long long>(names.size()), "item") + " " + (names.size() == 1 ? "is" : "are") +
                    " read in only two periods, so " + (names.size() == 1 ? "its loading is" : "their loadings are") +
                    " +1 or -1 by construction and " + (names.size() == 1 ? "it weighs" : "they weigh") +
                    " fully: " + ListText(names) + "; " + (names.size() == 1 ? "it carries " : "they carry ") +
                    share + " of the item weight on dimension 1.",
                names});
}

// A first dimension whose loadings met the criterion at its first pass was estimated only once,
// before the metric was known: its series keeps the starting scale that the report does not give.
void NoteStartingScale(RunState& st) {
    const EstimationState& e = st.Est;
    st.AddNote({NoteKind::StartingScale,
                "Dimension 1 met its criterion at its first estimate, before the items were weighted by their "
                "loadings (items read in three periods or fewer take no part in the measure): its series stays "
                "on the starting scale (mean 0, standard deviation 1), not on the weighted average metric the "
                "report gives (mean " + Fixed(e.MetricMean, 2) + ", standard deviation " + Fixed(e.MetricSD, 2) + ").",
                {}});
}

// A series with one value in every period measures nothing: its readings are swamped (a value
// of 1e18 beside ordinary ones) or carry no change the dimension can take up.
void NoteSeriesWithoutSpread(RunState& st, int d) {
    const EstimationState& e = st.Est;
    const int np = st.Settings.NumPeriods;
    if (np < 2) return;
    const float first = e.Latent(3, 1);
    for (int p = 2; p <= np; ++p)
        if (!(e.Latent(3, p) == first)) return;
    st.AddNote({NoteKind::DimensionWithoutSpread,
                "Dimension " + IntText(d) + " has no spread: its series is " + FormatNumber(first, "###0.000") +
                    " in every one of its " + IntText(np) +
                    " periods, so it measures nothing; look for a reading far out of scale with the others.",
                {}});
}

// The report's metric gives the estimate each item's full spread, noise and house differences
// included: with few noisy items the series can swing far more than the readings do.
void NoteMetricSpread(RunState& st) {
    const double readings = st.Series.PooledMeansSD;
    const int np = st.Settings.NumPeriods;
    if (!(readings > 0.0) || np < 2) return;
    double mean = 0.0;
    for (int t = 1; t <= np; ++t) mean += st.Est.Latent(3, t);
    mean /= np;
    double squares = 0.0;
    for (int t = 1; t <= np; ++t) squares += (st.Est.Latent(3, t) - mean) * (st.Est.Latent(3, t) - mean);
    const double estimate = std::sqrt(squares / np);
    if (!(estimate > kMetricSpreadNoted * readings)) return;
    st.AddNote({NoteKind::MetricSpread,
                "The series of dimension 1 has a standard deviation over the periods of " + Fixed(estimate, 2) +
                    ", " + Fixed(estimate / readings, 1) +
                    " times that of the case-weighted means of all readings per period (" + Fixed(readings, 2) +
                    "): the report's metric takes each item's full spread, noise included, so the series may "
                    "swing more than the readings themselves.",
                {}});
}

}  // namespace

void NoteDimensionEnd(RunState& st, int maxIterations) {
    const EstimationState& e = st.Est;
    const int d = st.Settings.CurrentDimension;
    if (!e.Converged)
        st.AddNote({NoteKind::NotConverged,
                    "Dimension " + IntText(d) + " did not converge within " + IntText(maxIterations) +
                        " iterations: the largest change of a loading was " + Fixed(e.Convergence, 4) +
                        " against a criterion of " + Fixed(e.Criterion, 4) +
                        " at the last; its series is that iteration's estimate.",
                    {}});
    if (st.Settings.StateSpaceSmoothing)
        st.AddNote({NoteKind::StateSpaceFit,
                    "State-space smoothing of dimension " + IntText(d) + " at the last iteration: forward pass " +
                        PassSmoothingText(e.SmoothingF) + ", backward pass " + PassSmoothingText(e.SmoothingB) + ".",
                    {}});
    NoteSeriesWithoutSpread(st, d);
    if (d == 1) NoteTwoPeriodItems(st);
    if (d == 1) NoteMetricSpread(st);
    // The closing pass at the second iteration follows the one estimate made on the starting metric.
    if (d == 1 && e.Converged && e.Iteration == 2) NoteStartingScale(st);
}

}  // namespace serix
