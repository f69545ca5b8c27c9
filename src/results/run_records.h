#pragma once
// What each iteration and each dimension of a run leaves behind: the run keeps them as it goes
// (state/run_state.h) and the results carry them to every front end and writer.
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

// The closing figures of one dimension (the dimension information lines of the log).
struct DimensionRecord {
    int Dimension = 0;
    bool Converged = false;      // the loadings settled before the iteration cap
    bool HasFigures = false;     // the information lines were written
    float EigenEstimate = 0.0f, EigenPossible = 0.0f, PctVariance = 0.0f;
    int Iterations = 0;
};

}  // namespace serix
