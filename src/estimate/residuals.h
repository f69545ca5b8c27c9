// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The second dimension's data: every reading replaced by its residual from one line fitted to the
// first dimension's latent series.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

void BuildResiduals(RunState& st);

// Least-squares line of CellValue on CellLatent(NumDimensions - 1, .) over cells 1..count.
void RegressOnLatent(RunState& st, std::int32_t count);

}  // namespace serix
