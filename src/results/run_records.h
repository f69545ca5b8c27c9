// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each iteration and each dimension of a run leaves behind: the run keeps them as it goes
// (state/run_state.h) and the results carry them to every front end and writer.
#include <string>

namespace serix {

// The figures of one iteration line, as the log prints them.
struct IterationRecord {
    int Dimension = 0;
    int Iteration = 0;
    float Convergence = 0.0f;
    float Criterion = 0.0f;
    int Items = 0;
    float Reliability = 0.0f;
    float AlphaF = 0.0f, AlphaB = 0.0f;
};

// What the state-space smoother did to one pass's column: the model fitted ("local level" or
// "AR(1)"), or "exponential" when the column could not be fitted and kept the exponential
// smoothing, or "none" when it was left as it is (fewer than 3 periods read, no spread, or the
// first forward pass of a dimension).
struct PassSmoothing {
    std::string Model;
    float Phi = 1.0f;    // the AR(1) coefficient; 1 for the local level
    double Ratio = 0.0;  // signal-to-noise ratio
};

// The closing figures of one dimension (the dimension information lines of the log).
struct DimensionRecord {
    int Dimension = 0;
    bool Converged = false;      // the loadings settled before the iteration cap
    bool HasFigures = false;     // the information lines were written
    float EigenEstimate = 0.0f, EigenPossible = 0.0f, PctVariance = 0.0f;
    int Iterations = 0;
    // The last iteration's state-space smoothing of the forward and backward pass (empty models
    // without the state-space smoother).
    PassSmoothing Forward, Backward;
    // The last iteration's state-space smoothing of the estimate over the readings (an empty model
    // where it could not be smoothed).
    PassSmoothing Readings;
};


}  // namespace serix
