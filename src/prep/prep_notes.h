// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The series steps' notes: findings that do not stop the run but that a reader of its numbers
// should know, each with its figures.
#include <cstdint>
#include <string>
#include <vector>

#include "state/run_state.h"

namespace serix {

struct DroppedSeries {
    std::string name;
    int periods = 0;  // periods with a reading
    bool recordsInRange = false;  // records dated within the range, though perhaps all 0 or in no period
};

// Records with a reading dated outside BeginDate..EndDate (of `records`).
void NoteRecordsOutsideRange(RunState& st, std::int32_t outside, std::int32_t records);

// Records inside the dates of the range whose period lies outside 1..NumPeriods.
void NoteRecordsWithoutPeriod(RunState& st, std::int32_t count);

// Per series, the periods whose readings averaged exactly 0 and so count as no reading.
void NoteZeroReadings(RunState& st, const std::vector<int>& zeroCells, const std::vector<bool>& negative);

// The series DropFlatSeries dropped, by reason: readings in fewer than two periods, or flat.
void NoteDroppedSeries(RunState& st, const std::vector<DroppedSeries>& dropped);

// Periods read by fewer than three of the kept series: at the two ends of the range, and within it.
void NoteThinPeriods(RunState& st);

}  // namespace serix
