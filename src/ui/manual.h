// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manual that F1 opens: the HTML manual installed with the program, else the README of the
// source tree the program was built in, at the section of the window that asks.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace serix {

// The places the manual is looked for, first found wins, for a program in `programDir`.
QStringList ManualCandidates(const QString& programDir);
// The first of them that exists, at `section` (an anchor of the manual, "the-results-window").
std::optional<QUrl> FindManual(const QString& programDir, const QString& section);
// Said when there is none: where the manual would be.
QString NoManualText(const QString& programDir);

}  // namespace serix
