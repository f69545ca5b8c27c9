// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/cancel_signals.h"

#include <csignal>

namespace serix {

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void RecordSignal(int signal) {
    if (g_signal == 0) g_signal = signal;
}

constexpr int kCancelSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void InstallCancelSignals() {
    struct sigaction action {};
    action.sa_handler = RecordSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep a write of the report from failing because a signal came; the
    // handler is reset after the first signal, so a second one ends the program at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int s : kCancelSignals) sigaction(s, &action, nullptr);
}

int CancelSignal() { return g_signal; }

std::string SignalText(int signal) {
    const char* name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : signal == SIGHUP ? "SIGHUP" : "signal";
    return std::string(name) + " (signal " + std::to_string(signal) + ")";
}

}  // namespace serix
