// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the results window opens: beside the main window on the same screen when there is room,
// else in the largest part of the screen that leaves the main window's OK button free; always
// inside the screen's available area, whatever the scale factor.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace serix {

struct PlacementInput {
    QRect available;   // the screen's available area
    QRect mainFrame;   // the main window with its frame
    QRect keepFree;    // the main window's OK button, in global coordinates
    QSize preferred;   // the window's own size, without its frame
    QSize minimum;     // the least it can take (its contents scroll below it)
    QMargins frame;    // the frame the window manager adds (none without one)
};

// The window's geometry without its frame (as QWidget::setGeometry takes it).
QRect PlaceResultsWindow(const PlacementInput& in);

// PlaceResultsWindow for `window` beside `main`, whose button `keepFree` stays uncovered.
void PlaceBeside(QWidget& window, const QWidget& main, const QWidget& keepFree);

}  // namespace serix
