// serix: the window. Each analysis is one run of Form1; the results window opens beside it when
// the run has finished.
#include <QApplication>

#include "ui/modal_dialogs.h"
#include "ui/session.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Serix");
    QApplication::setQuitOnLastWindowClosed(false);  // the program ends through Form1 alone

    serix::QtModalDialogs modals;
    serix::Session session(modals, [](int exitCode) { QCoreApplication::exit(exitCode); });
    if (!session.Start()) return session.ExitCode();
    return QApplication::exec();
}
