// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options panel without its widgets: the aggregation choice, the fields filled from the
// data's date range, and the effect of every edit on the run settings.
#include <string>

#include "platform/period_scheme.h"
#include "state/run_state.h"

namespace serix {

enum class PanelField { BeginYear, EndYear, BeginPeriod, EndPeriod, BeginDay, EndDay };

// "Select": fixes the period scheme and MonthsPerPeriod (asking "Number of Years" through the Dialogs for
// MultiYear), sets one dimension and smoothing on, then BeginEnd.
void SelectAggregation(RunState& st, Aggregation choice);

// Fills the panel's fields from BeginDate and EndDate.
void BeginEnd(RunState& st);

// A text box's new text and its Change event: an empty text leaves the setting unchanged.
void SetPanelText(RunState& st, PanelField field, const std::string& text);

}  // namespace serix
