// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace serix {

namespace {

// The frame rect of the window's size in `region` at its top left, or nothing when even its
// minimum does not fit.
std::optional<QRect> Fit(const QRect& region, const PlacementInput& in) {
    const QSize extra(in.frame.left() + in.frame.right(), in.frame.top() + in.frame.bottom());
    const QSize least = in.minimum + extra;
    if (region.width() < least.width() || region.height() < least.height()) return std::nullopt;
    return QRect(region.topLeft(), (in.preferred + extra).boundedTo(region.size()));
}

}  // namespace

QRect PlaceResultsWindow(const PlacementInput& in) {
    const QRect& a = in.available;
    const QRect& m = in.mainFrame;
    // Beside the main window, level with its top: to the right, else to the left. A strip much
    // narrower than the window would want is no place for it.
    const QSize useful = in.preferred.boundedTo(QSize(480, 360)).expandedTo(in.minimum);
    PlacementInput besideInput = in;
    besideInput.minimum = useful;
    const QRect right(QPoint(m.right() + 1, a.top()), a.bottomRight());
    if (const auto r = Fit(right, besideInput)) {
        QRect f = *r;
        f.moveTop(std::clamp(m.top(), a.top(), a.bottom() + 1 - f.height()));
        return f.marginsRemoved(in.frame);
    }
    const QRect left(a.topLeft(), QPoint(m.left() - 1, a.bottom()));
    if (const auto r = Fit(left, besideInput)) {
        QRect f = *r;
        f.moveRight(left.right());
        f.moveTop(std::clamp(m.top(), a.top(), a.bottom() + 1 - f.height()));
        return f.marginsRemoved(in.frame);
    }
    // No room beside it: the largest part of the screen beside, above or below the OK button.
    const QRect& k = in.keepFree;
    const QRect parts[] = {
        QRect(QPoint(a.left(), a.top()), QPoint(k.left() - 1, a.bottom())),
        QRect(QPoint(a.left(), a.top()), QPoint(a.right(), k.top() - 1)),
        QRect(QPoint(k.right() + 1, a.top()), a.bottomRight()),
        QRect(QPoint(a.left(), k.bottom() + 1), a.bottomRight()),
    };
    std::optional<QRect> best;
    auto area = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
    for (const QRect& part : parts) {
        const auto r = Fit(part.intersected(a), in);
        if (r && (!best || area(*r) > area(*best))) best = r;
    }
    // A screen too small for even that: the whole of it.
    if (!best) best = QRect(a.topLeft(), (in.preferred + QSize(in.frame.left() + in.frame.right(),
                                                               in.frame.top() + in.frame.bottom()))
                                             .boundedTo(a.size()));
    return best->marginsRemoved(in.frame);
}

void PlaceBeside(QWidget& window, const QWidget& main, const QWidget& keepFree) {
    const QScreen* screen = main.screen() != nullptr ? main.screen() : QGuiApplication::primaryScreen();
    PlacementInput in;
    in.available = screen->availableGeometry();
    in.mainFrame = main.frameGeometry();
    in.keepFree = QRect(keepFree.mapToGlobal(QPoint(0, 0)), keepFree.size());
    in.preferred = window.size();
    in.minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    // The window manager frames both windows alike: the main window's frame stands for this one's.
    const QRect g = main.geometry(), f = main.frameGeometry();
    in.frame = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    window.setGeometry(PlaceResultsWindow(in));
}

}  // namespace serix
