// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An end of a weekly range as the library call and serix-batch take it, turned into the panel's
// Year and Week fields.
#include <string>
#include <vector>

#include "platform/period_scheme.h"

namespace serix {

// For the ISO week scheme: "2016-W07" or "2016-7" (split into fields) is ISO year 2016, week 7;
// a date "2016-02-17" is the ISO week it falls in; a year alone is its first week at the
// beginning and its last (52 or 53) at the end. An empty field keeps the panel's value. Fields
// of other schemes come back as they are. A three-field entry that is no date raises Failure.
std::vector<std::string> PanelDateFields(const PeriodScheme& scheme, const std::vector<std::string>& fields,
                                         bool beginning);

}  // namespace serix
