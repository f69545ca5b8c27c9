// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which records a case selection keeps, and the observation table compacted to them.
#include <cstdint>

#include "query/case_selection.h"
#include "state/run_state.h"

namespace serix {

// RecordSelected(1..n): 1 when record r satisfies the postfix list, a comparison taking the
// record's value QueryValues(r, Slot), or 0 when it names no column. "&" is true when both
// sides are, "|" when either is. ParseSelection has checked that the list reduces to one value.
Vec1<int> EvaluateSelection(const CaseSelection& selection, const Mat1<float>& queryValues, std::int32_t n);

// Moves the selected records of 1..n, in order, to positions 1, 2, ... of ObsName, ObsDate,
// ObsValue and ObsCases (a missing reading goes with its record); NumRecords := the number
// kept, which is returned. The columns keep their size.
std::int32_t CompactRecords(ObservationTable& obs, const Vec1<int>& recordSelected, std::int32_t n);

}  // namespace serix
