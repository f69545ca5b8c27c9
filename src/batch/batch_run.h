#pragma once
// One analysis as the window would run it: Load, Select and OK with the flags' choices.
#include <ostream>

#include "batch/batch_options.h"

namespace serix {

// Returns the exit status: 0 finished, 1 ended by a check, a failure or an unanswered prompt.
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace serix
