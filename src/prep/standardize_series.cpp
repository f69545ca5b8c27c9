// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/standardize_series.h"

#include <cmath>
#include <string>

#include "platform/finite_check.h"
#include "prep/matrix_readings.h"
#include "prep/prep_text.h"

namespace serix {

void StandardizeSeries(RunState& st) {
    SeriesData& series = st.Series;
    const bool keepZeros = st.Settings.KeepZeros;
    SeriesCells& cells = series.SeriesMatrix;
    // The series' cells in ascending period, as a sweep of its row of the matrix meets them.
    float* cell = cells.Value.Data();
    for (int s = 1; s <= series.NumSeries; ++s) {
        const int first = cells.Start(s), last = cells.Start(s + 1);
        int m = 0;
        float sum = 0.0f;
        for (int q = first; q < last; ++q) {
            if (!IsReading(cell[q], keepZeros)) continue;
            m = m + 1;
            sum = sum + cell[q];
        }
        if (m < 2) {
            series.SeriesMean(s) = 100.0f;
            series.SeriesSD(s) = 0.0f;
            continue;
        }

        const float mean = sum / static_cast<float>(m);
        if (!std::isfinite(mean))
            RaiseNotFinite("the mean of " + SeriesText(series.SeriesNames(s)), mean,
                           "the standardization (the sum of its " + std::to_string(m) + " readings is " + FloatText(sum) + ")");
        // Squares in double, the running total stored as a float after each addition.
        float var = 0.0f;
        for (int q = first; q < last; ++q) {
            if (!IsReading(cell[q], keepZeros)) continue;
            const float dev = cell[q] - mean;
            var = static_cast<float>(static_cast<double>(var) + static_cast<double>(dev) * static_cast<double>(dev));
        }
        if (!std::isfinite(var))
            RaiseNotFinite("the sum of squared deviations of " + SeriesText(series.SeriesNames(s)) + " from its mean " +
                               FloatText(mean),
                           var, "the standardization");
        var = static_cast<float>(static_cast<double>(var) / static_cast<double>(m));
        if (var < 0.0f) var = 0.0f;
        const float sd = static_cast<float>(std::sqrt(static_cast<double>(var)));
        series.SeriesMean(s) = mean;
        series.SeriesSD(s) = sd;

        for (int q = first; q < last; ++q) {
            // A cell is a reading when it is not 0, whatever its sign: negative readings (leads,
            // net scores) are rescaled like positive ones, and so is a kept zero. Series without
            // spread stay as they are.
            if (!IsReading(cell[q], keepZeros)) continue;
            const float test = cell[q] == 0.0f ? sd : sd * std::fabs(cell[q]);
            if (!(test > 0.0f)) continue;
            float x = cell[q] - mean;
            x = x * 10.0f;
            x = x / sd;
            x = x + 100.0f;
            cell[q] = x;
        }
    }
}

}  // namespace serix
