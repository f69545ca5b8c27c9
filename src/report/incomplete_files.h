// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report files a run leaves cut short when it ends early, for the message that ends it.
#include <string>
#include <vector>

#include "platform/failure.h"
#include "state/run_state.h"

namespace serix {

// The run's output files that are open, and so incomplete when the run ends now.
std::vector<std::string> OpenOutputFiles(const ReportState& r);

// The failure's text, with the files that the run leaves incomplete named after it (unchanged when
// it leaves none).
std::string TextNamingIncompleteFiles(const Failure& f, const ReportState& r);

}  // namespace serix
