// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results chart's time axis: the finest of days, weeks, months, quarters or every so many
// years whose labels fit the width, each tick at the first period of its unit.
#include <functional>
#include <vector>

#include "platform/day_serial.h"
#include "results/results_chart.h"

namespace serix {

// The first day that period p's label stands for: the day itself for daily periods, the first
// day of the month, quarter or year of the label otherwise.
CivilDate PeriodStartDate(const AnalysisResult& r, int p);

// The ticks at x = xOf(period); `chosen` receives the unit they are labelled in. Labels that
// would overlap are never returned, however narrow the axis.
std::vector<AxisTick> TimeAxisTicks(const AnalysisResult& r, const std::function<double(int)>& xOf,
                                    TimeAxisUnit& chosen);

}  // namespace serix
