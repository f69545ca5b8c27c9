// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's side of the observation table: its record columns made for n records.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

// Dimensions ObsName, ObsDate, ObsValue and ObsCases to n empty records ("" and 0), after
// checking that the machine can hold them with the columns the series steps add; an input too
// large for it ends the run with the out-of-memory failure naming the count.
void DimensionRecords(ObservationTable& obs, std::int32_t n);

// The check DimensionRecords makes, for columns filled another way.
void CheckRecordTableSize(std::int32_t n);

}  // namespace serix
