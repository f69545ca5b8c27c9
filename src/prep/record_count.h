// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record count handed to the series steps, checked before any loop uses it.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

// Raises the overflow failure for more than kMaxCount records (the steps count records in 32 bits),
// and a subscript failure when n is negative or the columns hold fewer than n records.
// `withSeriesColumns` also requires ObsSeries and ObsKey to hold n entries.
void CheckRecordCount(const ObservationTable& obs, std::int32_t n, bool withSeriesColumns);

}  // namespace serix
