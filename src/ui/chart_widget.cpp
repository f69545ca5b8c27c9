// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/qt_text.h"

namespace serix {

namespace {

// Turns drawing calls in twips into pixels on the screen in two stages. Line, Rectangle and Circle
// only queue a primitive and widen the dirty rectangle; PaintPending later replays the queue in
// order into a backing image, and Flush asks Qt to repaint the dirty part. A paint event copies
// from that image. Clear works on the image at once and drops the queue, and FitImage must bring
// the image to the widget's size before a painter opens on it.
QColor PaletteColour(int n) { return QColor::fromRgb(ChartPaletteColour(n)); }

// Lines one device pixel wide whatever the scale, without smoothing, as the chart was designed.
QPen ChartPen(const QColor& colour, Qt::PenStyle style) {
    QPen pen(colour, 0, style);
    pen.setCosmetic(true);
    return pen;
}

// A circle of 3 twips would be a fifth of a pixel; its radius is at least 1.5 pixels.
double CirclePixels(int radiusTwips) { return std::max(radiusTwips / kTwipsPerPixel, 1.5); }

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt no longer erases the background before a paint event, so paintEvent must fill the whole
    // area it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::resizeEvent(QResizeEvent*) { FitImage(); }

void ChartWidget::FitImage() {
    const qreal ratio = devicePixelRatioF();
    // The image counts device pixels and the widget logical ones: a 664 by 452 widget at ratio 2
    // needs an image of 1328 by 904.
    if (!image_.isNull() && image_.size() == size() * ratio) return;
    QImage fresh(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(palette().color(QPalette::Window));
    if (!image_.isNull()) {
        QPainter p(&fresh);
        // Painted primitives are no longer queued, so the old pixels are their only record and
        // must be copied.
        p.drawImage(0, 0, image_);
    }
    image_ = fresh;
}

void ChartWidget::Clear() {
    pending_.clear();
    FitImage();
    image_.fill(palette().color(QPalette::Window));
    dirty_ = rect();
}

void ChartWidget::Line(int x1, int y1, int x2, int y2, int colour, ChartLineStyle style) {
    Add({Primitive::Line, x1, y1, x2, y2, colour, style});
}

void ChartWidget::Rectangle(int x1, int y1, int x2, int y2, int colour) {
    Add({Primitive::Rectangle, x1, y1, x2, y2, colour, ChartLineStyle::Solid});
}

void ChartWidget::Circle(int x, int y, int radius) {
    Add({Primitive::Circle, x, y, radius, 0, 0, ChartLineStyle::Solid});
}

void ChartWidget::Add(const Primitive& p) {
    pending_.push_back(p);
    QRectF twips = QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)).normalized();
    if (p.kind == Primitive::Circle) {
        const double r = CirclePixels(p.x2) * kTwipsPerPixel;
        twips = QRectF(p.x1 - r, p.y1 - r, 2 * r, 2 * r);
    }
    const QRectF pixels(twips.topLeft() / kTwipsPerPixel, twips.bottomRight() / kTwipsPerPixel);
    // The margin covers the pen's width and keeps a level line, whose box can have no height, from
    // counting as empty. A circle of radius 3 at (1500, 1500) spans 98.5 to 101.5 pixels each way,
    // is rounded out to 98 to 102 and marks 96 to 104.
    dirty_ = dirty_.united(pixels.toAlignedRect().adjusted(-2, -2, 2, 2));
}

void ChartWidget::PaintPending() {
    if (pending_.empty()) return;
    FitImage();
    QPainter painter(&image_);
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    for (const Primitive& p : pending_) {
        switch (p.kind) {
            case Primitive::Line: {
                QPen pen = ChartPen(PaletteColour(p.colour),
                                    p.style == ChartLineStyle::Dashed ? Qt::DashLine : Qt::SolidLine);
                if (p.style == ChartLineStyle::Dashed) {
                    // A curve's segments are often a pixel or two long: the dashes run on from
                    // one segment to the next, or the curve would look solid.
                    if (QPoint(p.x1, p.y1) != dashEnd_) dashRun_ = 0;
                    // Segments of 30 twips are 2 pixels long, so consecutive ones start at offsets
                    // 0, 2 and 4.
                    pen.setDashOffset(dashRun_);
                    dashRun_ += std::hypot(p.x2 - p.x1, p.y2 - p.y1) / kTwipsPerPixel;
                    dashEnd_ = QPoint(p.x2, p.y2);
                }
                painter.setPen(pen);
                painter.drawLine(p.x1, p.y1, p.x2, p.y2);
                break;
            }
            case Primitive::Rectangle:
                painter.setPen(ChartPen(PaletteColour(p.colour), Qt::SolidLine));
                painter.drawRect(QRect(QPoint(p.x1, p.y1), QPoint(p.x2, p.y2)).normalized());
                break;
            case Primitive::Circle: {
                painter.setPen(ChartPen(palette().color(QPalette::WindowText), Qt::SolidLine));
                const double r = CirclePixels(p.x2) * kTwipsPerPixel;
                painter.drawEllipse(QPointF(p.x1, p.y1), r, r);
                break;
            }
        }
    }
    pending_.clear();
}

void ChartWidget::Flush() {
    PaintPending();
    if (dirty_.isEmpty()) return;
    update(dirty_.intersected(rect()));
    dirty_ = QRect();
}

void ChartWidget::paintEvent(QPaintEvent* event) {
    // A repaint can come between two flushes; dirty_ is left alone, so the next Flush still covers
    // whatever this one did not show.
    PaintPending();
    QPainter p(this);
    p.drawImage(event->rect(), image_, QRectF(event->rect().topLeft() * image_.devicePixelRatio(),
                                             event->rect().size() * image_.devicePixelRatio()));
}

}  // namespace serix
