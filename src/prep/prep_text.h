// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts that name records, dates and periods in the series steps' failure messages.
#include <string>

#include "state/run_state.h"

namespace serix {

// A record date as its day serial, with the calendar date when it is a whole day in the calendar:
// "32874 (1990-01-01)".
std::string DateText(float date);

// "period 3 (1990.03)": the period number with its label when the run has one for it.
std::string PeriodText(const RunSettings& settings, int period);

// The period's label as the series CSV writes it: 1990, 1990.03 (month), 1990.1 (quarter), an ISO
// date (day).
std::string PeriodLabelText(const RunSettings& settings, int period);

// `series "Alpha"`.
std::string SeriesText(const std::string& name);

}  // namespace serix
