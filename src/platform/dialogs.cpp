// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"

#include "platform/failure.h"

namespace serix {

// Turns a pressed Cancel into an exception that unwinds the run.
void PumpEvents(Dialogs& ui) {
    if (ui.ProcessEvents()) throw Cancelled{};
}

}  // namespace serix
