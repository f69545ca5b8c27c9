// SPDX-License-Identifier: GPL-3.0-or-later
// The band's calibration on synthetic surveys with a known latent series: properties that must
// hold whatever the figures (the study program in tools/ measures them).
#include <gtest/gtest.h>

#include <vector>

#include "estimate/band.h"
#include "support/band_study.h"

namespace serix {
namespace {

using namespace serix::testing;

struct Pooled {
    std::vector<double> truth, estimate, lower, upper, relativeWidth, items;
    std::vector<double> pollLower, pollUpper;
};

void Append(std::vector<double>& to, const std::vector<double>& from) { to.insert(to.end(), from.begin(), from.end()); }

// Sparse sets: items read in a few periods of a stretch, so that some periods have many items and
// others very few.
Pooled StudySparseSets() {
    Pooled p;
    TempDir dir;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // 30 years, 36 items each read in 2 to 6 years of a 10-year stretch.
        const SyntheticSurvey survey = MakeSyntheticSurvey({30, 36, 2, 6, 10, 0.2, 1000, seed, seed});
        RunState st;
        const std::shared_ptr<const PreparedSeries> prepared = AnalyzeSurvey(st, survey, dir, true);
        BandOptions o;
        o.Replicates = 60;
        o.Seed = seed;
        const BandResult band = ComputeBand(*prepared, st.Est.FinalSeries, o);
        EXPECT_EQ(band.Failed, 0);
        std::vector<double> lower, upper, width;
        double meanWidth = 0;
        for (int t = 1; t <= st.Settings.NumPeriods; ++t) {
            lower.push_back(band.Lower(1, t));
            upper.push_back(band.Upper(1, t));
            width.push_back(upper.back() - lower.back());
            meanWidth += width.back() / st.Settings.NumPeriods;
        }
        for (double& w : width) w /= meanWidth;
        Append(p.truth, TruthOnMetric(survey, st));
        Append(p.estimate, Estimate(st));
        Append(p.lower, lower);
        Append(p.upper, upper);
        Append(p.relativeWidth, width);
        for (int n : survey.itemsRead) p.items.push_back(n);
        const SimpleBand poll = PollErrorBand(survey, st, 60, seed + 100, dir, true);
        Append(p.pollLower, poll.lower);
        Append(p.pollUpper, poll.upper);
    }
    return p;
}

const Pooled& Sets() {
    static const Pooled p = StudySparseSets();
    return p;
}

TEST(BandCoverage, TheBandHoldsTheEstimateAsItsNominalLevelSays) {
    const Pooled& p = Sets();
    EXPECT_GE(Coverage(p.estimate, p.lower, p.upper), kBandUpperQuantile - kBandLowerQuantile);
}

TEST(BandCoverage, TheBandWidensWhereFewerItemsAreRead) {
    const Pooled& p = Sets();
    EXPECT_LT(RankCorrelation(p.relativeWidth, p.items), 0.0);
}

// Resampling the items reflects the choice of items, which a band from the polls' sampling error
// alone misses: it covers the truth far less often.
TEST(BandCoverage, CoversTheTruthMoreOftenThanThePollsErrorAlone) {
    const Pooled& p = Sets();
    const double items = Coverage(p.truth, p.lower, p.upper);
    const double polls = Coverage(p.truth, p.pollLower, p.pollUpper);
    EXPECT_GT(items, polls);
    double itemWidth = 0, pollWidth = 0;
    for (std::size_t t = 0; t < p.lower.size(); ++t) {
        itemWidth += p.upper[t] - p.lower[t];
        pollWidth += p.pollUpper[t] - p.pollLower[t];
    }
    EXPECT_GT(itemWidth, pollWidth);
}

}  // namespace
}  // namespace serix
