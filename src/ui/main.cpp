// serix: the window. One run of the program is one analysis of one input file.
#include <QApplication>

#include "ui/form1.h"
#include "ui/modal_dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Serix");
    QApplication::setQuitOnLastWindowClosed(false);  // the program ends through Form1 alone

    serix::QtModalDialogs modals;
    serix::Form1 form(modals, [](int exitCode) { QCoreApplication::exit(exitCode); });
    if (!form.Load()) return form.ExitCode();
    form.show();
    return QApplication::exec();
}
