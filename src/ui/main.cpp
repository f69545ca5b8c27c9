// serix: the window. One run of the program is one analysis of one input file.
#include <QApplication>
#include <iostream>

#include "ui/form1.h"
#include "ui/modal_dialogs.h"
#include "ui/startup_check.h"
#include "ui/window_command_line.h"

int main(int argc, char** argv) {
    const serix::WindowCommandLine first = serix::ParseWindowCommandLine(argc, argv);
    if (!first.start) {
        std::cout << first.output;
        std::cerr << first.error;
        return first.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Serix");
    QGuiApplication::setDesktopFileName("serix");  // the desktop entry: its name and icon for the window
    QApplication::setQuitOnLastWindowClosed(false);  // the program ends through Form1 alone
    // Qt has taken its options out of argv: what is left names the file.
    const serix::WindowCommandLine cl = serix::ParseWindowCommandLine(argc, argv);
    if (cl.startupCheck) serix::ArmStartupCheck(std::cout);

    serix::QtModalDialogs modals(cl.file);
    serix::Form1 form(modals, [](int exitCode) { QCoreApplication::exit(exitCode); });
    if (!form.Load()) return form.ExitCode();
    form.show();
    return QApplication::exec();
}
