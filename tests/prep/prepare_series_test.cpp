// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "estimate/extract_dimension.h"
#include "platform/day_serial.h"
#include "platform/failure.h"
#include "prep/aggregate_series.h"
#include "prep/prepare_series.h"
#include "prep/record_range.h"
#include "prep/series_list.h"
#include "prep/standardize_series.h"
#include "support/prep_records.h"
#include "support/prep_settings.h"

namespace serix {
namespace {

using testing::DailySettings;
using testing::Load;
using testing::Prepare;
using testing::Reading;
using testing::MonthlySettings;
using testing::YearlySettings;

// The same up to the averages, before any rescaling.
void Aggregate(RunState& st, const RunSettings& settings, const std::vector<Reading>& readings) {
    st.Settings = settings;
    Load(st, readings);
    BuildSeriesList(st, st.Obs.NumRecords);
    FilterRecordsToRange(st, st.Obs.NumRecords);
    AssignPeriodKeys(st);
    AggregateSeries(st);
}

std::string FailureText(const std::function<void()>& step) {
    try {
        step();
    } catch (const Failure& f) {
        return f.Text();
    }
    return "no failure";
}

TEST(AggregateSeries, AveragesReadingsOfAPeriodWeightedByCases) {
    RunState st;
    Aggregate(st, MonthlySettings(1990, 1, 1990, 12),
              {{"A", 1990, 1, 5, 50, 100}, {"A", 1990, 1, 25, 60, 300}, {"A", 1990, 3, 1, 42, 7}});
    // (100 x 50 + 300 x 60) / 400
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 57.5f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 2), 0.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 3), 42.0f);
    EXPECT_EQ(st.Obs.ObsKey(1), 100001);
    EXPECT_EQ(st.Obs.ObsKey(3), 100003);
}

TEST(AggregateSeries, SeriesSharingAPeriodStaySeparate) {
    RunState st;
    Aggregate(st, YearlySettings(1990, 1991), {{"A", 1990, 3, 1, 10, 1}, {"B", 1990, 3, 1, 30, 1}, {"A", 1990, 6, 1, 20, 1}});
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 15.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(2, 1), 30.0f);
    EXPECT_EQ(st.Obs.ObsName(1), "A");
    EXPECT_EQ(st.Obs.ObsName(2), "B");
}

TEST(AggregateSeries, CasesThatCancelOutEndTheRunNamingSeriesAndPeriod) {
    RunState st;
    const std::string text = FailureText([&] {
        Aggregate(st, MonthlySettings(1990, 1, 1990, 12),
                  {{"Approval", 1990, 2, 3, 50, 10}, {"Approval", 1990, 2, 9, 60, -10}});
    });
    EXPECT_NE(text.find("\"Approval\""), std::string::npos) << text;
    EXPECT_NE(text.find("period 2 (1990.02)"), std::string::npos) << text;
    EXPECT_NE(text.find("add up to 0"), std::string::npos) << text;

    // A running total that passes through 0 is not a failure: the cell is the full average,
    // (10 x 50 - 10 x 60 + 20 x 70) / 20.
    RunState passing;
    Aggregate(passing, MonthlySettings(1990, 1, 1990, 12),
              {{"A", 1990, 2, 3, 50, 10}, {"A", 1990, 2, 9, 60, -10}, {"A", 1990, 2, 20, 70, 20}});
    EXPECT_EQ(passing.Series.SeriesMatrix(1, 2), 65.0f);
}

// Sums that leave the float range end the run naming the series, the period where there is one,
// the value and the step; values that a reader would refuse can still come from the library call.
// The cells hold the readings alone, series by series in ascending period, whatever order the
// runs of records close them in; of two runs for one cell the later stands, as it always has.
TEST(AggregateSeries, CellsAreTheReadingsInSeriesAndPeriodOrder) {
    struct Case {
        const char* what;
        bool keepZeros;
        std::vector<float> dates;  // day serials from 1 January 1990 (an even serial)
        std::vector<float> values;
        std::vector<int> periods;  // the cells of series A, in order
        std::vector<float> cells;
    };
    // 4.5 sorts as day 4 (half to even) but falls in period 6 (5.5, half to even); 3.8 sorts as
    // day 4 too, after it, and falls in period 5; 5.0 is period 6 again.
    const Case cases[] = {
        {"runs out of period order", false, {4.5f, 3.8f, 5.0f}, {40, 50, 60}, {5, 6}, {50, 60}},
        {"a zero cell is no reading", false, {1, 2, 3}, {40, 0, 60}, {2, 4}, {40, 60}},
        {"a zero later over a reading", false, {4.5f, 3.8f, 5.0f}, {40, 50, 0}, {5}, {50}},
        {"a kept zero is a reading", true, {1, 2, 3}, {40, 0, 60}, {2, 3, 4}, {40, -0.0f, 60}},
    };
    for (const Case& c : cases) {
        RunState st;
        RunSettings settings = DailySettings(SerialFromDate(1990, 1, 1), SerialFromDate(1990, 1, 31));
        settings.KeepZeros = c.keepZeros;
        st.Settings = settings;
        std::vector<Reading> readings;
        for (std::size_t k = 0; k < c.dates.size(); ++k) readings.push_back({"A", 1990, 1, 1, c.values[k], 10});
        readings.push_back({"B", 1990, 1, 7, 30, 10});
        Load(st, readings);
        for (std::size_t k = 0; k < c.dates.size(); ++k)
            st.Obs.ObsDate(static_cast<int>(k) + 1) = static_cast<float>(SerialFromDate(1990, 1, 1)) + c.dates[k];
        BuildSeriesList(st, st.Obs.NumRecords);
        FilterRecordsToRange(st, st.Obs.NumRecords);
        AssignPeriodKeys(st);
        AggregateSeries(st);
        const SeriesCells& m = st.Series.SeriesMatrix;
        ASSERT_EQ(m.NumSeries(), 2) << c.what;
        std::vector<int> periods;
        std::vector<float> cells;
        for (int q = m.Start(1); q < m.Start(2); ++q) {
            periods.push_back(m.Period(q));
            cells.push_back(m.Value(q));
        }
        EXPECT_EQ(periods, c.periods) << c.what;
        EXPECT_EQ(cells, c.cells) << c.what;
        for (std::size_t k = 0; k < cells.size(); ++k)
            EXPECT_EQ(std::signbit(cells[k]), std::signbit(c.cells[k])) << c.what << " cell " << k;
        EXPECT_EQ(m.Start(3) - m.Start(2), 1) << c.what;
        EXPECT_EQ(m(2, 7), 30.0f) << c.what;
    }
}

TEST(BuildSeriesMatrix, SumsBeyondTheFloatRangeEndTheRunNamingSeriesAndStep) {
    const float big = 3e38f;
    const struct Case {
        std::vector<Reading> readings;
        std::vector<std::string> named;
    } cases[] = {
        // 100 cases x 3e38 is no float: the cell's average cannot be formed.
        {{{"Approval", 1990, 2, 3, big, 100}, {"Approval", 1991, 2, 3, 1, 100}},
         {"Overflow: the average of series \"Approval\" in period 1 (1990) is ", "in the aggregation",
          "add up to inf"}},
        // Each cell is a float, their sum is not.
        {{{"Approval", 1990, 2, 3, big, 1}, {"Approval", 1991, 2, 3, big, 1}},
         {"Overflow: the mean of series \"Approval\" is inf", "the standardization", "2 readings is inf"}},
        // The mean is a float, the squared deviations from it are not.
        {{{"Approval", 1990, 2, 3, 1e30f, 1}, {"Approval", 1991, 2, 3, -1e30f, 1}, {"Approval", 1992, 2, 3, 1, 1}},
         {"Overflow: the sum of squared deviations of series \"Approval\" from its mean", "is inf",
          "in the standardization"}},
    };
    for (const Case& c : cases) {
        RunState st;
        const std::string text = FailureText([&] { Prepare(st, YearlySettings(1990, 1992), c.readings); });
        for (const std::string& n : c.named) EXPECT_NE(text.find(n), std::string::npos) << text;
    }
    // The largest value a reader takes, against small ones, standardizes as any other.
    RunState fits;
    Prepare(fits, YearlySettings(1990, 1992),
            {{"A", 1990, 6, 1, 1e18f, 100}, {"A", 1991, 6, 1, -1e18f, 100}, {"A", 1992, 6, 1, 5, 100}});
    EXPECT_TRUE(std::isfinite(fits.Series.SeriesSD(1)));
    EXPECT_GT(fits.Series.SeriesSD(1), 8e17f);
}

TEST(BuildSeriesMatrix, StandardizesToMean100AndDeviation10) {
    RunState st;
    Prepare(st, YearlySettings(1990, 1992),
            {{"A", 1990, 6, 1, 40, 100}, {"A", 1991, 6, 1, 50, 100}, {"A", 1992, 6, 1, 60, 100}});
    ASSERT_EQ(st.Series.NumSeries, 1);

    // Worked out with the float and double steps of the rule.
    const float mean = (40.0f + 50.0f + 60.0f) / 3.0f;
    float sumsq = 0.0f;
    for (float v : {40.0f, 50.0f, 60.0f}) {
        const float dev = v - mean;
        sumsq = static_cast<float>(double(sumsq) + double(dev) * double(dev));
    }
    const float sd = static_cast<float>(std::sqrt(double(static_cast<float>(double(sumsq) / 3.0))));
    EXPECT_EQ(st.Series.SeriesMean(1), mean);
    EXPECT_EQ(st.Series.SeriesSD(1), sd);
    EXPECT_NEAR(st.Series.SeriesSD(1), 8.16497f, 1e-5f);
    const float raw[] = {40.0f, 50.0f, 60.0f};
    const float rounded[] = {87.7526f, 100.0f, 112.2474f};
    for (int t = 1; t <= 3; ++t) {
        float x = raw[t - 1] - mean;
        x = x * 10.0f;
        x = x / sd;
        x = x + 100.0f;
        EXPECT_EQ(st.Series.SeriesMatrix(1, t), x) << t;
        EXPECT_NEAR(st.Series.SeriesMatrix(1, t), rounded[t - 1], 1e-4f) << t;
    }
}

TEST(BuildSeriesMatrix, WeightedMonthThenStandardized) {
    RunState st;
    // January averages to 57.5, February is 42.5: mean 50, deviation 7.5.
    Prepare(st, MonthlySettings(1990, 1, 1990, 12),
            {{"A", 1990, 1, 5, 50, 100}, {"A", 1990, 1, 25, 60, 300}, {"A", 1990, 2, 1, 42.5f, 10}});
    ASSERT_EQ(st.Series.NumSeries, 1);
    EXPECT_EQ(st.Series.SeriesMean(1), 50.0f);
    EXPECT_EQ(st.Series.SeriesSD(1), 7.5f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 110.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 2), 90.0f);
}

// A negative reading is a reading like any other: leads and net scores are rescaled with the rest.
TEST(BuildSeriesMatrix, NegativeReadingsAreStandardizedLikePositiveOnes) {
    RunState st;
    Prepare(st, YearlySettings(1990, 1992),
            {{"A", 1990, 6, 1, -5, 10}, {"A", 1991, 6, 1, 40, 10}, {"A", 1992, 6, 1, 60, 10}});
    ASSERT_EQ(st.Series.NumSeries, 1);
    const float mean = (-5.0f + 40.0f + 60.0f) / 3.0f;
    float sumsq = 0.0f;
    for (float v : {-5.0f, 40.0f, 60.0f}) {
        const float dev = v - mean;
        sumsq = static_cast<float>(double(sumsq) + double(dev) * double(dev));
    }
    const float sd = static_cast<float>(std::sqrt(double(static_cast<float>(double(sumsq) / 3.0))));
    EXPECT_EQ(st.Series.SeriesMean(1), mean);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), (-5.0f - mean) * 10.0f / sd + 100.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 2), (40.0f - mean) * 10.0f / sd + 100.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 3), (60.0f - mean) * 10.0f / sd + 100.0f);
}

TEST(StandardizeSeries, FlatAndShortSeriesKeepTheirCells) {
    RunState st;
    Aggregate(st, YearlySettings(1990, 1992),
              {{"Flat", 1990, 6, 1, 50, 10}, {"Flat", 1991, 6, 1, 50, 10}, {"Flat", 1992, 6, 1, 50, 10},
               {"Once", 1991, 6, 1, 70, 10}});
    st.Series.SeriesMean.Redim(2);
    st.Series.SeriesSD.Redim(2);
    StandardizeSeries(st);
    EXPECT_EQ(st.Series.SeriesMean(1), 50.0f);
    EXPECT_EQ(st.Series.SeriesSD(1), 0.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 2), 50.0f);
    EXPECT_EQ(st.Series.SeriesMean(2), 100.0f);
    EXPECT_EQ(st.Series.SeriesSD(2), 0.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(2, 2), 70.0f);
}

TEST(BuildSeriesMatrix, DropsFlatAndOneReadingSeries) {
    RunState st;
    Prepare(st, YearlySettings(1990, 1992),
            {{"Flat", 1990, 6, 1, 50, 10}, {"Flat", 1991, 6, 1, 50, 10}, {"Flat", 1992, 6, 1, 50, 10},
             {"Once", 1991, 6, 1, 70, 10},
             {"Kept", 1990, 6, 1, 40, 10}, {"Kept", 1992, 6, 1, 60, 10}});
    ASSERT_EQ(st.Series.NumSeries, 1);
    EXPECT_EQ(st.Obs.ObsName(1), "Kept");
    EXPECT_EQ(st.Series.SeriesMean(1), 50.0f);
    EXPECT_EQ(st.Series.SeriesSD(1), 10.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 90.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 2), 0.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 3), 110.0f);
    // The kept series' readings alone are held; the per-series tables are sized for the series
    // found before the drop; ObsCases now counts per kept series.
    EXPECT_EQ(st.Series.SeriesMatrix.NumSeries(), 1);
    EXPECT_EQ(st.Series.SeriesMatrix.Value.Size(), 2);
    EXPECT_EQ(st.Est.Loading.Rows(), 2);
    EXPECT_EQ(st.Est.Loading.Cols(), 3);
    EXPECT_EQ(st.Est.PrevLoading.Size(), 3);
    EXPECT_EQ(st.Est.DyadsPerPeriod.Size(), 3);
    EXPECT_EQ(st.Obs.ObsCases.Size(), 1);
    EXPECT_EQ(st.Obs.ObsCases(1), 0);
}

TEST(BuildSeriesMatrix, RangeIncludesBothEndsAndNothingBeyond) {
    RunState st;
    Prepare(st, DailySettings(SerialFromDate(1990, 1, 1), SerialFromDate(1990, 1, 31)),
            {{"A", 1989, 12, 31, 1000, 10}, {"A", 1990, 1, 1, 40, 10}, {"A", 1990, 1, 31, 60, 10},
             {"A", 1990, 2, 1, 1000, 10}});
    EXPECT_EQ(st.Series.RecordsInRange, 2);
    ASSERT_EQ(st.Series.NumSeries, 1);
    EXPECT_EQ(st.Series.SeriesMean(1), 50.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 90.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(1, 31), 110.0f);
}

TEST(BuildSeriesMatrix, RecordsPastTheLastPeriodCountButTakeNoCell) {
    RunSettings eccentric = MonthlySettings(1990, 1, 1990, 12);
    eccentric.EccentricCalendar = true;
    // A month end beyond the last month's length: 31 February is 3 March.
    const RunSettings monthEnd = MonthlySettings(1990, 1, 1990, 2, 31);
    struct Case {
        const char* what;
        RunSettings settings;
        Reading outside;
    };
    const Case cases[] = {
        {"eccentric November", eccentric, {"A", 1990, 11, 15, 1000, 10}},
        {"2 March in a range ending 31 February", monthEnd, {"A", 1990, 3, 2, 1000, 10}},
    };
    for (const Case& c : cases) {
        RunState st;
        Prepare(st, c.settings, {{"A", 1990, 1, 10, 40, 10}, {"A", 1990, 2, 10, 60, 10}, c.outside});
        EXPECT_EQ(st.Series.RecordsInRange, 3) << c.what;
        ASSERT_EQ(st.Series.NumSeries, 1) << c.what;
        EXPECT_EQ(st.Series.SeriesMean(1), 50.0f) << c.what;
        EXPECT_EQ(st.Series.SeriesMatrix(1, 1), 90.0f) << c.what;
        EXPECT_EQ(st.Series.SeriesMatrix(1, 2), 110.0f) << c.what;
    }
}

TEST(BuildSeriesMatrix, SeriesWithoutRecordsInRangeAreDroppedAndLaterNamesStayRight) {
    RunState st;
    // B and C lie before the range; D has one reading in it. A naive move of names inside
    // ObsName would write D's name over the record that holds E's.
    Prepare(st, YearlySettings(1990, 1991),
            {{"A", 1990, 1, 1, 40, 10}, {"A", 1991, 1, 1, 60, 10}, {"B", 1980, 1, 1, 1, 1}, {"C", 1981, 1, 1, 2, 1},
             {"D", 1990, 5, 1, 30, 10}, {"E", 1990, 9, 1, 20, 10}, {"E", 1991, 9, 1, 80, 10}});
    EXPECT_EQ(st.Series.RecordsInRange, 5);
    ASSERT_EQ(st.Series.NumSeries, 2);
    EXPECT_EQ(st.Obs.ObsName(1), "A");
    EXPECT_EQ(st.Obs.ObsName(2), "E");
    EXPECT_EQ(st.Series.SeriesMean(2), 50.0f);
    EXPECT_EQ(st.Series.SeriesSD(2), 30.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(2, 1), 90.0f);
    EXPECT_EQ(st.Series.SeriesMatrix(2, 2), 110.0f);

    // Nothing in range at all: no series left.
    RunState none;
    Prepare(none, YearlySettings(2000, 2001), {{"A", 1990, 1, 1, 40, 10}, {"A", 1991, 1, 1, 60, 10}});
    EXPECT_EQ(none.Series.RecordsInRange, 0);
    EXPECT_EQ(none.Series.NumSeries, 0);
}

TEST(DropFlatSeries, KeptSeriesMoveUpInOrder) {
    RunState st;
    st.Settings.NumPeriods = 3;
    st.Series.NumSeries = 3;
    Mat1<float> m(3, 3);
    st.Series.SeriesMean.Redim(3);
    st.Series.SeriesSD.Redim(3);
    st.Obs.ObsName.Redim(3);
    st.Obs.ObsCases.Redim(3);
    const float rows[3][3] = {{90, 0, 110}, {50, 50, 0}, {95, 105, 100}};
    const char* names[] = {"One", "Two", "Three"};
    const float means[] = {45, 50, 61};
    const float sds[] = {4.5f, 0.0009f, 6.1f};  // series 2 is below the threshold
    for (int s = 1; s <= 3; ++s) {
        for (int t = 1; t <= 3; ++t) m(s, t) = rows[s - 1][t - 1];
        st.Obs.ObsName.Set(s, names[s - 1]);
        st.Series.SeriesMean(s) = means[s - 1];
        st.Series.SeriesSD(s) = sds[s - 1];
        st.Obs.ObsCases(s) = 7;
    }
    CellsOfMatrix(m, 3, 3, st.Series.SeriesMatrix);
    DropFlatSeries(st);
    ASSERT_EQ(st.Series.NumSeries, 2);
    EXPECT_EQ(st.Obs.ObsName(1), "One");
    EXPECT_EQ(st.Obs.ObsName(2), "Three");
    EXPECT_EQ(st.Series.SeriesMean(2), 61.0f);
    EXPECT_EQ(st.Series.SeriesSD(2), 6.1f);
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(st.Series.SeriesMatrix(2, t), rows[2][t - 1]) << t;
    EXPECT_EQ(st.Series.SeriesMatrix(1, 3), 110.0f);
    ASSERT_EQ(st.Obs.ObsCases.Size(), 2);
    EXPECT_EQ(st.Obs.ObsCases(1), 0);
    EXPECT_EQ(st.Obs.ObsCases(2), 0);

    // At exactly the threshold a series stays; a single nonzero cell drops it whatever its SD.
    st.Series.SeriesSD(1) = 0.001f;
    m(2, 1) = 0.0f;
    m(2, 2) = 0.0f;
    m(2, 3) = 100.0f;
    CellsOfMatrix(m, 2, 3, st.Series.SeriesMatrix);
    DropFlatSeries(st);
    ASSERT_EQ(st.Series.NumSeries, 1);
    EXPECT_EQ(st.Obs.ObsName(1), "One");
}

TEST(BuildSeriesMatrix, TakesRecordsPastSixteenBits) {
    RunState big;
    std::vector<Reading> readings(32768, Reading{"A", 1990, 1, 1, 40, 1});
    readings.back() = {"A", 1991, 6, 1, 60, 1};
    Prepare(big, YearlySettings(1990, 1991), readings);
    EXPECT_EQ(big.Series.RecordsInRange, 32768);
    ASSERT_EQ(big.Series.NumSeries, 1);
    EXPECT_EQ(big.Series.SeriesMean(1), 50.0f);
}

// Beyond 100000 days the key day + 100000 x series no longer orders the records by series; the
// records still come out by series and then by date, and each cell holds its own readings.
TEST(BuildSeriesMatrix, RangesOfMoreThan100000DaysKeepEachSeriesApart) {
    RunState yearly;
    Prepare(yearly, YearlySettings(1800, 2100),
            {{"A", 2099, 1, 1, 60, 1}, {"B", 1801, 1, 1, 30, 1}, {"A", 1801, 6, 1, 40, 1}, {"B", 2050, 1, 1, 70, 1}});
    ASSERT_EQ(yearly.Series.NumSeries, 2);
    EXPECT_EQ(yearly.Series.SeriesMean(1), 50.0f);
    EXPECT_EQ(yearly.Series.SeriesMean(2), 50.0f);
    EXPECT_EQ(yearly.Series.SeriesMatrix(1, 2), 90.0f);    // 1801: A's 40, standardized
    EXPECT_EQ(yearly.Series.SeriesMatrix(1, 300), 110.0f);  // 2099
    EXPECT_EQ(yearly.Series.SeriesMatrix(2, 2), 90.0f);
    EXPECT_EQ(yearly.Series.SeriesMatrix(2, 251), 110.0f);

    // Daily: A's last period (109001) and B's first (9001) would share the key 209001 with a
    // multiplier of 100000; they stay two cells of two series.
    const std::int32_t first = SerialFromDate(1800, 1, 1);
    RunState daily;
    RunSettings d = DailySettings(first, first + 119999);
    Prepare(daily, d,
            {{"A", 1800, 1, 2, 40, 1}, {"A", 1800, 1, 109001, 60, 1}, {"B", 1800, 1, 9001, 30, 1},
             {"B", 1800, 1, 9002, 50, 1}});
    ASSERT_EQ(daily.Settings.NumPeriods, 120000);
    ASSERT_EQ(daily.Series.NumSeries, 2);
    EXPECT_EQ(daily.Series.SeriesMean(1), 50.0f);
    EXPECT_EQ(daily.Series.SeriesMean(2), 40.0f);
    EXPECT_EQ(daily.Series.SeriesMatrix(1, 109001), 110.0f);
    EXPECT_EQ(daily.Series.SeriesMatrix(2, 9001), 90.0f);
    EXPECT_LT(daily.Obs.ObsKey(2), daily.Obs.ObsKey(3));
}

}  // namespace
}  // namespace serix
