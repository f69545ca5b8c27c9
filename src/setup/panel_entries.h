// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options panel's entries as run setup reads them: checked, named in every message.
#include <string>

namespace serix {

// The whole number in the text of the entry `entryName` ("Beginning Year", "Ending Day", ...).
// An empty text or one that is not a whole number ends the run with a message naming the entry
// and its text; a number outside 16 bits ends it with the overflow failure.
int ReadPanelEntry(const std::string& text, const std::string& entryName);

}  // namespace serix
