// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An independent double-precision model of an annual, unsmoothed analysis: it reads the same ASCII
// text the program reads and works out, step by step, what the report and the series file should
// hold. It shares no code with the program, so agreement is evidence that both read the method the
// same way.
#include <string>
#include <vector>

namespace serix::testing::reference {

struct ModelIteration {
    double convergence = 0;
    double criterion = 0;
    int items = 0;
    double reliability = 0;
};

struct ModelDimension {
    std::vector<ModelIteration> iterations;  // one per pass that is not the closing pass
    bool converged = false;
    double eigenEstimate = 0;
    double eigenPossible = 0;
    double pctVariance = 0;       // a fraction; the report prints 100 times it
    std::vector<double> latent;   // per period, on the output metric
};

struct ModelRun {
    int firstYear = 0;
    int numPeriods = 0;
    std::vector<std::string> names;          // kept series, in series order
    std::vector<double> seriesMean, seriesSD;
    std::vector<int> periodsWithData;        // as of the last pass
    std::vector<double> loading[2];          // per kept series, dimensions 1 and 2
    std::vector<ModelDimension> dimensions;
    std::vector<int> periodSeriesCount, periodDyadCount;
    double metricMean = 0, metricSD = 0;
    // Smallest distance between the two sides of any convergence or criterion-doubling decision.
    // A float run can only be trusted to take the same branches when this is well above float error.
    double decisionMargin = 1e30;
};

// text: the input file, a header line then "Item,YYYY-MM-DD,Value,N" lines.
ModelRun RunModel(const std::string& text, int dimensions);

}  // namespace serix::testing::reference
