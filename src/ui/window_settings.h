// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window keeps between runs: the folder and the file type of the last input file.
#include <QSettings>

namespace serix {

inline constexpr const char* kLastFolderKey = "open/folder";
inline constexpr const char* kLastTypeKey = "open/type";

// The program's settings file (an INI file in the user's configuration folder; a test points
// QSettings::setPath at a folder of its own).
inline QSettings WindowSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("serix"), QStringLiteral("serix"));
}

}  // namespace serix
