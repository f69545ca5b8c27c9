// serix: the window. One run of the program is one analysis of one input file.
#include <QApplication>
#include <iostream>
#include <new>

#include "platform/memory.h"
#include "ui/form1.h"
#include "ui/modal_dialogs.h"

namespace {

int Run(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Serix");
    QApplication::setQuitOnLastWindowClosed(false);  // the program ends through Form1 alone

    serix::QtModalDialogs modals;
    serix::Form1 form(modals, [](int exitCode) { QCoreApplication::exit(exitCode); });
    if (!form.Load()) return form.ExitCode();
    form.show();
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
