// SPDX-License-Identifier: GPL-3.0-or-later
// The band through the library call: Analyze with BandReplicates fills each dimension's Lower and
// Upper and the Band summary, and leaves the report as it was.
#include <gtest/gtest.h>

#include "api/analysis.h"
#include "platform/failure.h"
#include "platform/random.h"
#include "support/synthetic_survey.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::TempDir;

AnalysisOptions SurveyOptions(const TempDir& dir) {
    testing::SyntheticDesign design;
    design.periods = 12;
    design.items = 16;
    design.minReadings = 3;
    design.maxReadings = 8;
    AnalysisOptions o;
    o.InputPath = dir.Write("survey.txt", testing::SurveyText(testing::MakeSyntheticSurvey(design)));
    o.WriteFiles = false;
    o.Dimensions = 2;
    return o;
}

TEST(AttachBand, AnalyzeWithABandFillsEveryDimensionAndKeepsTheReport) {
    TempDir dir;
    AnalysisOptions o = SurveyOptions(dir);
    // Both runs start from the generator's first draw, as a fresh process would.
    ProcessGenerator() = std::mt19937();
    const AnalysisResult plain = Analyze(o);
    EXPECT_FALSE(plain.Band.has_value());
    for (const DimensionSeriesResult& ds : plain.Series) EXPECT_TRUE(ds.Lower.empty());

    o.BandReplicates = 16;
    o.BandSeed = 5;
    o.Threads = 2;
    ProcessGenerator() = std::mt19937();
    const AnalysisResult banded = Analyze(o);
    ASSERT_TRUE(banded.Band.has_value());
    EXPECT_EQ(banded.Band->Replicates, 16);
    EXPECT_EQ(banded.Band->Seed, 5u);
    EXPECT_EQ(banded.Band->Failed, 0);
    ASSERT_EQ(banded.Series.size(), 2u);
    for (const DimensionSeriesResult& ds : banded.Series) {
        ASSERT_EQ(ds.Lower.size(), ds.Value.size());
        ASSERT_EQ(ds.Upper.size(), ds.Value.size());
        for (std::size_t t = 0; t < ds.Value.size(); ++t) EXPECT_LE(ds.Lower[t], ds.Upper[t]);
    }
    EXPECT_EQ(banded.LogText, plain.LogText);
    EXPECT_EQ(banded.Series[0].Value, plain.Series[0].Value);
}

TEST(AttachBand, ACancelDuringTheBandEndsTheCallAsACancel) {
    TempDir dir;
    AnalysisOptions o = SurveyOptions(dir);
    o.BandReplicates = 50;
    bool runDone = false;
    o.OnStatus = [&](const std::string& text) {
        if (text.find("Execution Completed") != std::string::npos) runDone = true;
    };
    o.CancelRequested = [&] { return runDone; };
    EXPECT_THROW(Analyze(o), Cancelled);
    EXPECT_TRUE(runDone);
}

}  // namespace
}  // namespace serix
