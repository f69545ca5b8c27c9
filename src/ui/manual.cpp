// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/manual.h"

#include <QDir>
#include <QFileInfo>

namespace serix {

QStringList ManualCandidates(const QString& programDir) {
    const QDir dir(programDir);
    return {
        // Installed: PREFIX/bin/serix beside PREFIX/share/doc/serix/.
        QDir::cleanPath(dir.filePath("../share/doc/serix/README.html")),
        QStringLiteral("/usr/share/doc/serix/README.html"),
        // A build: the HTML README made beside the program (packaging/README.html), or the
        // README at the top of the tree it was built in (build/TYPE/serix).
        dir.filePath("packaging/README.html"),
        dir.filePath("README.html"),
        dir.filePath("README.md"),
        QDir::cleanPath(dir.filePath("../../README.md")),
    };
}

std::optional<QUrl> FindManual(const QString& programDir, const QString& section) {
    for (const QString& path : ManualCandidates(programDir)) {
        if (!QFileInfo(path).isFile()) continue;
        QUrl url = QUrl::fromLocalFile(path);
        if (!section.isEmpty()) url.setFragment(section);
        return url;
    }
    return std::nullopt;
}

QString NoManualText(const QString& programDir) {
    return QStringLiteral("The manual was not found. It is installed with the program as %1; in a build it is the "
                          "README.md at the top of the source tree.")
        .arg(ManualCandidates(programDir).front());
}

}  // namespace serix
