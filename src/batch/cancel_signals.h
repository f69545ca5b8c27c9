// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGINT and SIGHUP during a serix-batch run are taken as Cancel: the handler only
// records the signal, and the run ends where it checks for Cancel, so that serix-batch can say
// which files it leaves incomplete before it exits with 128 + the signal's number. A second
// signal ends the program at once, as the signal's default does.
#include <string>

namespace serix {

void InstallCancelSignals();

// The signal that arrived first; 0 when none has.
int CancelSignal();

// "SIGTERM (signal 15)".
std::string SignalText(int signal);

}  // namespace serix
