// SPDX-License-Identifier: GPL-3.0-or-later
// The summary that the results window, Python's repr and R's print all show.
#include <gtest/gtest.h>

#include "results/result_summary.h"

namespace serix {
namespace {

// Checks the two-line summary that ResultSummaryText makes of an analysis. Result builds one by
// hand with the given numbers of periods, dimensions and items, and 1234 records. The test then
// sets the metric's mean and deviation and compares the whole text.
AnalysisResult Result(const std::string& code, int periods, int dims, int items) {
    AnalysisResult r;
    r.Scheme = SchemeOf(*AggregationCoded(code));
    for (int p = 1; p <= periods; ++p) r.Periods.push_back({p, 0.0f, "P" + std::to_string(p), 0, 0});
    for (int d = 1; d <= dims; ++d) {
        DimensionSeriesResult s;
        s.Dimension = d;
        s.Value.assign(static_cast<std::size_t>(periods), 0.0f);
        r.Series.push_back(s);
        r.DimensionInfo.push_back({d, true, true, 1, 1, 1, 3, {}, {}, {}});
    }
    r.Items.resize(static_cast<std::size_t>(items));
    r.RecordsInRange = 1234;
    return r;
}

// The period count follows the series and not the period list: the last case has four periods but
// no series, and shows 0 periods (none).
TEST(ResultSummaryText, NamesTheRunsShapeAndItsMetric) {
    struct Case {
        const char* what;
        AnalysisResult r;
        float mean, sd;
        const char* expected;
    } cases[] = {
        {"monthly, two dimensions", Result("M", 3, 2, 5), 100.0f, 15.0f,
         "serix result: monthly, 3 periods (P1 to P3), 2 dimensions, 5 items, 1234 records\n"
         "weighted average metric: mean 100.00, sd 15.00"},
        {"years, one dimension", Result("O", 2, 1, 1), 49.995f, 0.125f,
         "serix result: years, 2 periods (P1 to P2), 1 dimension, 1 items, 1234 records\n"
         // 49.995f is 49.99499893...: rounded from its binary value, as printf does.
         "weighted average metric: mean 49.99, sd 0.12"},
        {"no series written", Result("A", 4, 0, 0), -0.001f, 0.0f,
         "serix result: annual, 0 periods (none), 0 dimensions, 0 items, 1234 records\n"
         "weighted average metric: mean -0.00, sd 0.00"},
    };
    for (Case& c : cases) {
        // The cases are not const because the metric is filled in here. 0.125 is an exact tie and
        // goes to the even digit, 0.12; -0.001 rounds to zero but keeps its sign.
        c.r.MetricMean = c.mean;
        c.r.MetricSD = c.sd;
        EXPECT_EQ(ResultSummaryText(c.r), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace serix
