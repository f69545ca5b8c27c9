#include "ui/modal_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include "input/file_kinds.h"
#include "ui/qt_text.h"

namespace serix {

namespace {

// "Ascii File *.txt (*.TXT *.txt)": file names on this platform are case-sensitive, so each
// pattern matches both cases of the extension.
QString QtFilter(const FileType& type) {
    QStringList patterns;
    for (const QString& pattern : ToQt(type.pattern).split(' ', Qt::SkipEmptyParts)) {
        patterns << pattern;
        if (pattern.toLower() != pattern) patterns << pattern.toLower();
        if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
    }
    return ToQt(type.description) + " (" + patterns.join(' ') + ")";
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical: return QMessageBox::Critical;
        case MessageIcon::Exclamation: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::optional<FileChoice> QtModalDialogs::OpenFile(QWidget* parent, const std::vector<FileType>& types) {
    QStringList filters;
    for (const FileType& t : types) filters << QtFilter(t);
    QString selected = filters.value(0);
    // A file named on the command line is selected once, in the folder it is in.
    QString start;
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
    return FileChoice{FromQt(path), static_cast<int>(filters.indexOf(selected)) + 1};
}

std::optional<std::string> QtModalDialogs::InputBox(QWidget* parent, const std::string& prompt,
                                                    const std::string& title, const std::string& defaultAnswer) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, ToQt(title), ToQtLines(prompt), QLineEdit::Normal, ToQt(defaultAnswer), &ok);
    if (!ok) return std::nullopt;
    return FromQt(answer);
}

std::optional<FileChoice> QtModalDialogs::SaveFile(QWidget* parent, const std::string& title,
                                                  const std::vector<FileType>& types, const std::string& suggested) {
    QStringList filters;
    for (const FileType& t : types) filters << ToQt(t.description) + " (" + ToQt(t.pattern) + ")";
    QString selected = filters.value(0);
    const QString path =
        QFileDialog::getSaveFileName(parent, ToQt(title), ToQt(suggested), filters.join(";;"), &selected);
    if (path.isEmpty()) return std::nullopt;
    return FileChoice{FromQt(path), static_cast<int>(filters.indexOf(selected)) + 1};
}

bool QtModalDialogs::OpenFolder(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path)));
}

void QtModalDialogs::MessageBox(QWidget* parent, const std::string& title, const std::string& text,
                                MessageIcon icon) {
    QMessageBox box(QtIcon(icon), ToQt(title), ToQtLines(text), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace serix
