// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/modal_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "input/file_kinds.h"
#include "ui/qt_text.h"
#include "ui/window_settings.h"

namespace serix {

namespace {

// "Ascii File *.txt (*.TXT *.txt)": file names on this platform are case-sensitive, so each
// pattern matches both cases of the extension.
QString QtFilter(const FileType& type) {
    QStringList patterns;
    // "*.TXT *.CSV" becomes "*.TXT *.txt *.CSV *.csv". The comparisons avoid duplicates, and a
    // mixed-case pattern such as "*.Csv" yields three forms.
    for (const QString& pattern : ToQt(type.pattern).split(' ', Qt::SkipEmptyParts)) {
        patterns << pattern;
        if (pattern.toLower() != pattern) patterns << pattern.toLower();
        if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
    }
    // Qt takes the patterns from the parentheses. The whole string also identifies the type,
    // because OpenFile looks the selected filter up by its text.
    return ToQt(type.description) + " (" + patterns.join(' ') + ")";
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical: return QMessageBox::Critical;
        case MessageIcon::Exclamation: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
        // None leaves the switch and gets NoIcon below.
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::optional<FileChoice> QtModalDialogs::OpenFile(QWidget* parent, const std::vector<FileType>& types,
                                                  const FileChoice* startAgain) {
    QStringList filters;
    for (const FileType& t : types) filters << QtFilter(t);
    // Where the last run's file was, and its type, unless a file is named.
    QSettings settings = WindowSettings();
    QString start = settings.value(kLastFolderKey).toString();
    QString selected = filters.value(std::max(0, static_cast<int>(filters.indexOf(settings.value(kLastTypeKey).toString()))));
    if (startAgain != nullptr) {
        start = QFileInfo(ToQt(startAgain->path)).absoluteFilePath();
        if (startAgain->fileType >= 1 && startAgain->fileType <= filters.size())
            selected = filters.value(startAgain->fileType - 1);
    }
    // A file named on the command line is selected once, in the folder it is in.
    if (!startFile_.empty()) {
        start = QFileInfo(ToQt(startFile_)).absoluteFilePath();
        // The name implies a kind as in serix-batch; its file type is selected.
        const int kind = FileKindFromName(startFile_);
        for (std::size_t k = 0; k < types.size(); ++k)
            if (types[k].kind == kind) selected = filters.value(static_cast<qsizetype>(k));
        startFile_.clear();
    }
    const QString path = QFileDialog::getOpenFileName(parent, QString(), start, filters.join(";;"), &selected);
    if (path.isEmpty()) return std::nullopt;
    settings.setValue(kLastFolderKey, QFileInfo(path).absolutePath());
    settings.setValue(kLastTypeKey, selected);
    return FileChoice{FromQt(path), static_cast<int>(filters.indexOf(selected)) + 1};
}

std::optional<std::string> QtModalDialogs::InputBox(QWidget* parent, const std::string& prompt,
                                                    const std::string& title, const std::string& defaultAnswer) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, ToQt(title), ToQtLines(prompt), QLineEdit::Normal, ToQt(defaultAnswer), &ok);
    // The flag tells cancel from an empty answer: OK on an empty box returns an empty string, not
    // nullopt.
    if (!ok) return std::nullopt;
    return FromQt(answer);
}

std::optional<FileChoice> QtModalDialogs::SaveFile(QWidget* parent, const std::string& title,
                                                  const std::vector<FileType>& types, const std::string& suggested) {
    QStringList filters;
    // Patterns go in as given, without the case variants that QtFilter adds for opening.
    for (const FileType& t : types) filters << ToQt(t.description) + " (" + ToQt(t.pattern) + ")";
    QString selected = filters.value(0);
    const QString path =
        QFileDialog::getSaveFileName(parent, ToQt(title), ToQt(suggested), filters.join(";;"), &selected);
    if (path.isEmpty()) return std::nullopt;
    return FileChoice{FromQt(path), static_cast<int>(filters.indexOf(selected)) + 1};
}

namespace {

// Qt would start the desktop's opener and forget it, so that its failure (no file manager, no
// viewer) would go to standard error alone: it runs here and its exit status is watched instead.
bool OpenWithDesktop(const QUrl& url, std::function<void()> failedLater) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    auto* process = new QProcess(qApp);
    process->setObjectName("desktopOpener");
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failedLater](int code, QProcess::ExitStatus status) {
                         if ((code != 0 || status != QProcess::NormalExit) && failedLater) failedLater();
                         process->deleteLater();
                     });
    process->start(opener, {url.toString()});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

}  // namespace

bool QtModalDialogs::OpenFolder(const std::string& path, std::function<void()> failedLater) {
    return OpenWithDesktop(QUrl::fromLocalFile(ToQt(path)), std::move(failedLater));
}

bool QtModalDialogs::OpenDocument(const std::string& url, std::function<void()> failedLater) {
    return OpenWithDesktop(QUrl(ToQt(url)), std::move(failedLater));
}

namespace {

// The text of a box can be selected and copied: a path, a value, a line number.
void MakeTextSelectable(QMessageBox& box) { box.setTextInteractionFlags(Qt::TextSelectableByMouse); }

}  // namespace

void QtModalDialogs::MessageBox(QWidget* parent, const std::string& title, const std::string& text,
                                MessageIcon icon) {
    QMessageBox box(QtIcon(icon), ToQt(title), ToQtLines(text), QMessageBox::Ok, parent);
    MakeTextSelectable(box);
    box.exec();
}

FailureAnswer QtModalDialogs::FailureBox(QWidget* parent, const std::string& title, const std::string& text,
                                         MessageIcon icon) {
    QMessageBox box(QtIcon(icon), ToQt(title), ToQtLines(text), QMessageBox::Ok, parent);
    MakeTextSelectable(box);
    QPushButton* again = box.addButton(QStringLiteral("Start &Again"), QMessageBox::ActionRole);
    again->setObjectName("cmdStartAgain");
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == again ? FailureAnswer::StartAgain : FailureAnswer::Ok;
}

}  // namespace serix
