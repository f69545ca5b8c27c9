// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts between the core (std::string, the bytes of file names and messages) and Qt.
#include <QString>
#include <string>

namespace serix {

inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }

// The core ends lines with CR LF, as its files do; Qt's boxes break lines at LF alone.
inline QString ToQtLines(const std::string& text) {
    QString q = ToQt(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

// Design positions and sizes are twips: 1440 to the inch at 96 device-independent pixels.
inline int TwipsToPixels(int twips) { return (twips + 7) / 15; }
inline constexpr double kTwipsPerPixel = 15.0;

}  // namespace serix
