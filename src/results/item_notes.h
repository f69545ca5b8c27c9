// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notes of a run that name an item: the items table and the JSON file show them by item.
#include <string>
#include <vector>

#include "results/analysis_result.h"

namespace serix {

std::vector<const Note*> NotesNaming(const AnalysisResult& r, const std::string& item);

}  // namespace serix
