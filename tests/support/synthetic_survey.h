// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Survey marginals with a known latent series, for studies of the band: a latent series, items
// that follow it with loadings (some inversely) plus a part of their own, and binomial readings
// of a poll's size around each item's true share.
#include <random>
#include <string>
#include <vector>

namespace serix::testing {

struct SyntheticDesign {
    int periods = 10;          // annual periods from FirstYear
    int items = 20;
    int minReadings = 2;       // periods each item is read in, drawn between these
    int maxReadings = 5;
    int window = 0;            // > 0: an item's readings lie within a stretch of this many periods
    double inverseShare = 0.2; // items that follow the latent series inversely
    int cases = 1000;          // the size of each poll
    unsigned latentSeed = 1;   // the latent series
    unsigned itemSeed = 1;     // the items, their readings and the polls' draws
};

inline constexpr int kSyntheticFirstYear = 1901;

struct SyntheticReading {
    int item = 0;       // 0-based
    int period = 0;     // 1-based
    double share = 0;   // the item's true share in the period, percent
    double value = 0;   // the poll's reading, percent
    int cases = 0;
};

struct SyntheticSurvey {
    SyntheticDesign design;
    std::vector<double> truth;      // the latent series, periods 1..n at [0..n-1]: mean 0, SD 1
    std::vector<std::string> names;
    std::vector<SyntheticReading> readings;
    std::vector<int> itemsRead;     // per period [0..n-1]
};

SyntheticSurvey MakeSyntheticSurvey(const SyntheticDesign& design);

// The survey as an ASCII input file: a header line, then Item,YYYY-MM-DD,Value,N.
std::string SurveyText(const SyntheticSurvey& survey);

// The same items and periods with each reading drawn again from a poll around the reading itself:
// the polls' sampling error alone, with the choice of items held fixed.
SyntheticSurvey RedrawPolls(const SyntheticSurvey& survey, std::mt19937& gen);

}  // namespace serix::testing
