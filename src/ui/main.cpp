// SPDX-License-Identifier: GPL-3.0-or-later
// serix: the window. Each analysis is one run of Form1; the results window opens beside it when
// the run has finished.
#include <QApplication>
#include <iostream>
#include <new>

#include "platform/command_line_exit.h"
#include "platform/memory_limit.h"
#include "ui/modal_dialogs.h"
#include "ui/session.h"
#include "ui/startup_check.h"
#include "ui/window_command_line.h"

namespace {

int Run(int argc, char** argv) {
    const serix::WindowCommandLine first = serix::ParseWindowCommandLine(argc, argv);
    if (!first.start) {
        return serix::WriteCommandLineExit({first.exitCode, first.output, first.error}, std::cout, std::cerr, "serix");
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Serix");
    QGuiApplication::setDesktopFileName("serix");  // the desktop entry: its name and icon for the window
    QApplication::setQuitOnLastWindowClosed(false);  // the program ends through Form1 alone
    // Qt has taken its options out of argv: what is left names the file.
    const serix::WindowCommandLine cl = serix::ParseWindowCommandLine(argc, argv);
    if (cl.startupCheck) serix::ArmStartupCheck(std::cout);

    serix::QtModalDialogs modals(cl.file);
    serix::Session session(modals, [](int exitCode) { QCoreApplication::exit(exitCode); });
    if (!session.Start()) return session.ExitCode();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // A run's own steps are caught inside the window; this is what is left (Qt's start-up).
        std::cerr << "serix: " << serix::kOutOfMemoryText << '\n';
        return 1;
    }
}
