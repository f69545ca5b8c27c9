// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup_check.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

namespace serix {

void ArmStartupCheck(std::ostream& out) {
    // Polled from the event loop, which the modal dialog runs itself: no fixed delay to guess.
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &out] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            out << "serix: start-up check: " << dialog->metaObject()->className() << " shown";
            // What a FILE argument chose, so that it can be checked too.
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                for (const QString& f : files->selectedFiles()) out << "; file " << f.toStdString();
                out << "; type " << files->selectedNameFilter().toStdString();
            }
            out << "; closed as Cancel\n" << std::flush;
            timer->stop();
            dialog->reject();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !w->isModal()) {
                out << "serix: start-up check: the window shown, ending\n" << std::flush;
                timer->stop();
                QCoreApplication::exit(0);
                return;
            }
        }
    });
    timer->start();
}

}  // namespace serix
