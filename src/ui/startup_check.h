// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// serix --startup-check: the program starts as usual, and the first modal dialog of the start-up
// (the file-open dialog) is closed as Cancel would close it, so the program ends as it does when no
// input file is chosen. Should the window ever start without a dialog, the check ends the program
// once the window is shown. Lets CI start the installed window headless and see it end by itself.
#include <ostream>

namespace serix {

// Call after the QApplication exists and before the start-up; `out` names what was closed.
void ArmStartupCheck(std::ostream& out);

}  // namespace serix
