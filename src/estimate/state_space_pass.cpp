// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/state_space_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "estimate/extraction_steps.h"
#include "estimate/smooth_latent.h"
#include "estimate/state_space_smoother.h"

namespace serix {

namespace {

std::string PassText(const RunState& st) {
    return std::string(st.Est.LatentColumn == 1 ? "The forward" : "The backward") + " pass of dimension " +
           std::to_string(st.Settings.CurrentDimension);
}

}  // namespace

void NoteStateSpaceOnce(RunState& st, NoteKind kind, const std::string& what) {
    for (const Note& n : st.Notes)
        if (n.Kind == kind && n.Text.compare(0, what.size(), what) == 0) return;
    st.AddNote({kind, what + " (first in " + extraction::IterationText(st) + ").", {}});
}

void SmoothStateSpacePass(RunState& st, float& rate) {
    EstimationState& est = st.Est;
    const int np = st.Settings.NumPeriods;
    const int col = est.LatentColumn;
    PassSmoothing& outcome = col == 1 ? est.SmoothingF : est.SmoothingB;
    ReadingIndex& ix = est.Index;
    // The column, the counts and the filter's moments, kept between iterations.
    if (ix.StateSpaceWork.size() < StateSpaceWorkSize(np) + 2u * static_cast<std::size_t>(np))
        ix.StateSpaceWork.resize(StateSpaceWorkSize(np) + 2u * static_cast<std::size_t>(np));
    if (ix.StateSpaceCounts.size() < static_cast<std::size_t>(np)) ix.StateSpaceCounts.resize(static_cast<std::size_t>(np));
    double* y = ix.StateSpaceWork.data();
    double* forward = y + np;  // the forward pass as the recursion left it
    double* work = forward + np;
    double* n = ix.StateSpaceCounts.data();
    float* latent = est.Latent.Row(col);
    for (int t = 1; t <= np; ++t) {
        y[t - 1] = latent[t];
        n[t - 1] = static_cast<double>(ix.PeriodStart(t + 1) - ix.PeriodStart(t));
    }
    // The noise scale: from how the two passes of the same iteration, unsmoothed, differ from
    // period to period (the forward pass uses the previous iteration's).
    if (col == 1) {
        std::copy(y, y + np, forward);
        if (est.Iteration <= 1) est.SmoothingScale = 0.0;
    } else {
        est.SmoothingScale = NoiseScaleOfPair(forward, y, n, np);
    }

    const int read = ReadPeriods(n, np);
    bool spread = false;
    for (int t = 0, first = -1; t < np && !spread; ++t)
        if (n[t] > 0) {
            if (first < 0) first = t;
            spread = y[t] != y[first];
        }
    if (read < 3 || !spread) {
        rate = 1.0f;
        outcome = {"none", 1.0f, 0.0};
        NoteStateSpaceOnce(st, NoteKind::StateSpaceUnchanged,
                 PassText(st) + (read < 3 ? " has fewer than 3 periods read" : " has the same value in every period read") +
                     ": the state-space smoother left it as it is");
        return;
    }

    // The first forward pass of a dimension has no scale yet, and a scale concentrated out of the
    // likelihood cannot tell a fast-moving series from noise: it gets the exponential smoothing,
    // which starts the backward pass and the first loadings from a steadier column than the
    // recursion's own (more accurate on every kind of set measured than leaving it as it is).
    if (col == 1 && est.Iteration <= 1) {
        SmoothLatent(st, rate);
        outcome = {"exponential", rate, 0.0};
        return;
    }
    const StateSpaceFit fit = FitStateSpace(y, n, np, work, est.SmoothingScale, &ix.StateSpaceGrid);
    if (fit.Fitted) {
        // The filter has read the column when the smoother writes it: the levels replace it.
        SmoothStateSpace(y, n, np, fit, work, y);
        const double* smoothed = y;
        bool finite = true;
        for (int t = 0; t < np && finite; ++t) finite = std::isfinite(static_cast<float>(smoothed[t]));
        if (finite) {
            for (int t = 1; t <= np; ++t) latent[t] = static_cast<float>(smoothed[t - 1]);
            rate = static_cast<float>(fit.Phi);
            outcome = {fit.Model == StateSpaceModel::LocalLevel ? "local level" : "AR(1)", rate, fit.Ratio};
            return;
        }
    }
    SmoothLatent(st, rate);
    outcome = {"exponential", rate, 0.0};
    NoteStateSpaceOnce(st, NoteKind::StateSpaceExponential,
             PassText(st) + " could not be fitted by the state-space smoother and kept the exponential smoothing");
}

}  // namespace serix
