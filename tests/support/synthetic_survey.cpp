// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/synthetic_survey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace serix::testing {

namespace {

// Makes survey data from a known latent series, so that an estimate can be held against the truth.
// LatentSeries draws the series and scales it to mean 0 and SD 1; MakeSyntheticSurvey then draws
// items that follow it, picks the periods each is read in and passes every true share through Poll
// for a binomial reading. SurveyText writes the readings as input text, and RedrawPolls repeats
// only the polling step on a finished survey.
std::vector<double> LatentSeries(int periods, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<double> z(static_cast<std::size_t>(periods));
    double level = 0.0;
    // Each period keeps 0.8 of the last level and adds a fresh step, so neighbouring periods
    // resemble each other.
    for (double& v : z) v = level = 0.8 * level + step(gen);
    const double mean = std::accumulate(z.begin(), z.end(), 0.0) / periods;
    double ss = 0.0;
    for (double v : z) ss += (v - mean) * (v - mean);
    const double sd = std::sqrt(ss / periods);
    // A series without spread, such as a single period, becomes 0 instead of being divided by 0.
    for (double& v : z) v = sd > 0.0 ? (v - mean) / sd : 0.0;
    return z;
}

// A poll of `cases` people around a share, in percent, kept off 0 (which is no reading).
double Poll(std::mt19937& gen, double share, int cases) {
    std::binomial_distribution<int> poll(cases, share / 100.0);
    const double v = 100.0 * poll(gen) / cases;
    return std::max(v, 0.1);
}

}  // namespace

SyntheticSurvey MakeSyntheticSurvey(const SyntheticDesign& design) {
    SyntheticSurvey s;
    s.design = design;
    s.truth = LatentSeries(design.periods, design.latentSeed);
    s.itemsRead.assign(static_cast<std::size_t>(design.periods), 0);
    // Separate from the latent generator, so another itemSeed leaves the truth as it is. All draws
    // below share it: adding or moving one changes every later item.
    std::mt19937 gen(design.itemSeed * 7919u + 17u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> own(0.0, 1.0);
    for (int i = 0; i < design.items; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "q%03d", i + 1);
        s.names.push_back(name);
        const double loading = 0.6 + 0.35 * unit(gen);
        const double direction = unit(gen) < design.inverseShare ? -1.0 : 1.0;
        const double level = 35.0 + 30.0 * unit(gen);
        const double scale = 3.0 + 5.0 * unit(gen);
        const int span = design.window > 0 ? std::min(design.window, design.periods) : design.periods;
        // With 10 periods and a window of 4, first falls in 1 to 7, so the stretch ends at period
        // 10 at the latest.
        const int first = 1 + static_cast<int>(unit(gen) * (design.periods - span + 1));
        const int wanted = design.minReadings + static_cast<int>(unit(gen) * (design.maxReadings - design.minReadings + 1));
        std::vector<int> periods(static_cast<std::size_t>(span));
        std::iota(periods.begin(), periods.end(), first);
        // Shuffling and then cutting picks distinct periods, never more than the stretch holds.
        std::shuffle(periods.begin(), periods.end(), gen);
        periods.resize(static_cast<std::size_t>(std::min(wanted, span)));
        std::sort(periods.begin(), periods.end());
        for (int t : periods) {
            const double z = s.truth[static_cast<std::size_t>(t - 1)];
            // The two weights squared add up to 1, so the mix keeps unit variance: a loading of
            // 0.6 leaves 0.8 for the item's own part.
            const double mix = direction * loading * z + std::sqrt(1.0 - loading * loading) * own(gen);
            SyntheticReading r;
            r.item = i;
            r.period = t;
            r.share = std::clamp(level + scale * mix, 2.0, 98.0);
            r.cases = design.cases;
            r.value = Poll(gen, r.share, r.cases);
            s.readings.push_back(r);
            ++s.itemsRead[static_cast<std::size_t>(t - 1)];
        }
    }
    return s;
}

std::string SurveyText(const SyntheticSurvey& survey) {
    std::string text = "Item,Date,Value,N\n";
    char line[64];
    for (const SyntheticReading& r : survey.readings) {
        std::snprintf(line, sizeof line, "%s,%d-06-15,%.2f,%d\n", survey.names[static_cast<std::size_t>(r.item)].c_str(),
                      kSyntheticFirstYear + r.period - 1, r.value, r.cases);
        text += line;
    }
    return text;
}

SyntheticSurvey RedrawPolls(const SyntheticSurvey& survey, std::mt19937& gen) {
    SyntheticSurvey again = survey;
    // The old reading serves as the share to draw around; r.share keeps the original truth.
    for (SyntheticReading& r : again.readings) r.value = Poll(gen, r.value, r.cases);
    return again;
}

}  // namespace serix::testing
