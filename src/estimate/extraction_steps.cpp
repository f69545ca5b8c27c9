// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/extraction_steps.h"

#include <cassert>
#include <string>

#include "estimate/smooth_latent.h"
#include "estimate/state_space_pass.h"
#include "platform/finite_check.h"
#include "prep/prep_text.h"

namespace serix::extraction {

bool BeginExtraction(RunState& st) {
    st.UI->SetCaption("Estimate Dimension " + std::to_string(st.Settings.CurrentDimension));
    const int np = st.Settings.NumPeriods;
    EstimationState& est = st.Est;
    // The arrays are dimensioned again just when their shape differs, so later iterations reuse
    // the storage.
    if (est.Latent.Rows() != 3 || est.Latent.Cols() != np) est.Latent.Redim(3, np);
    if (est.DyadsPerPeriod.Size() != np) est.DyadsPerPeriod.Redim(np);
    assert(est.ItemWeight.Size() >= st.Series.NumSeries && est.ItemSign.Size() >= st.Series.NumSeries);
    if (np < 1) {
        est.LatentColumn = 3;
        est.AlphaF = est.AlphaB = 1.0f;
        return false;
    }
    return true;
}

// The forward end value is read from column 1 after EndPass has smoothed it, so the two passes
// meet at the last period.
void StartPass(RunState& st, int col) {
    EstimationState& est = st.Est;
    est.LatentColumn = col;
    if (col == 1)
        est.Latent(1, 1) = 100.0f;
    else
        est.Latent(2, st.Settings.NumPeriods) = est.Latent(1, st.Settings.NumPeriods);
}

namespace {

// The current column of Latent after `step`; a value that is not finite ends the run.
void CheckLatentColumn(const RunState& st, const char* step) {
    // Periods are numbered from 1, which leaves 0 free to mean that every value is finite.
    const EstimationState& est = st.Est;
    const int t = FirstNotFinite(est.Latent.Row(est.LatentColumn), 1, st.Settings.NumPeriods);
    if (t == 0) return;
    const char* pass = est.LatentColumn == 1 ? "forward" : "backward";
    RaiseNotFinite(std::string("the ") + pass + " estimate of " + PeriodText(st.Settings, t), est.Latent(est.LatentColumn, t),
                   std::string(step) + " of the " + pass + " pass of " + IterationText(st));
}

}  // namespace

std::string IterationText(const RunState& st) {
    return "iteration " + std::to_string(st.Est.Iteration) + " of dimension " + std::to_string(st.Settings.CurrentDimension);
}

// Values are checked before and after smoothing so that the message names the step that first
// produced the bad one. State-space smoothing takes precedence over SmoothingFlag.
void EndPass(RunState& st) {
    EstimationState& est = st.Est;
    CheckLatentColumn(st, "the recursion");
    if (st.Settings.StateSpaceSmoothing) {
        SmoothStateSpacePass(st, est.AlphaB);
        CheckLatentColumn(st, "the smoothing");
        // Both smoothers leave their rate in AlphaB. The forward rate is copied to AlphaF here,
        // because the backward pass then overwrites AlphaB with its own.
        if (est.LatentColumn == 1) est.AlphaF = est.AlphaB;
    } else if (st.Settings.SmoothingFlag == "Y") {
        SmoothLatent(st, est.AlphaB);
        CheckLatentColumn(st, "the smoothing");
        if (est.LatentColumn == 1) est.AlphaF = est.AlphaB;
    } else {
        // With no smoothing both rates are reset to 1, so none remains from an earlier setting.
        est.AlphaF = est.AlphaB = 1.0f;
    }
    // The chart comes last and therefore shows the smoothed values; it reads LatentColumn to tell
    // which pass to draw.
    st.UI->PlotLatentPass(st);
}

}  // namespace serix::extraction
