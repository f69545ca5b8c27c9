// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A long daily result (two dimensions) without running an analysis: what the results chart of a
// large daily data set has to lay out and paint.
#include <cmath>

#include "api/analysis.h"
#include "platform/day_serial.h"

namespace serix::testing {

inline AnalysisResult LongDailyResult(int periods) {
    AnalysisResult r;
    r.Scheme = SchemeOf(Aggregation::Daily);
    r.BeginDate = SerialFromDate(1960, 1, 1);
    r.NumDimensions = 2;
    for (int p = 1; p <= periods; ++p) {
        const std::int32_t day = r.BeginDate + p - 1;
        r.Periods.push_back({p, 0.0f, IsoDateText(day), day, day});
    }
    for (int d = 1; d <= 2; ++d) {
        DimensionSeriesResult s;
        s.Dimension = d;
        for (int p = 1; p <= periods; ++p) {
            s.Value.push_back(static_cast<float>(50 + 8 * std::sin(p / (400.0 * d)) + (p % 7) * 0.2));
            s.Items.push_back(p % 11);
            s.Pairs.push_back(p % 37);
        }
        r.Series.push_back(s);
    }
    return r;
}

}  // namespace serix::testing
