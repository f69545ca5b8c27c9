#include "ui/chart_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "ui/qt_text.h"

namespace serix {

namespace {

QColor PaletteColour(int n) { return QColor::fromRgb(ChartPaletteColour(n)); }

// Lines one device pixel wide whatever the scale, without smoothing, as the chart was designed.
QPen ChartPen(const QColor& colour, Qt::PenStyle style) {
    QPen pen(colour, 0, style);
    pen.setCosmetic(true);
    return pen;
}

class TwipsPainter : public QPainter {
public:
    explicit TwipsPainter(QImage& image) : QPainter(&image) { scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel); }
};

// A circle of 3 twips would be a fifth of a pixel; it is drawn at least this large.
constexpr double kMinCirclePixels = 1.5;

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::resizeEvent(QResizeEvent*) {
    const qreal ratio = devicePixelRatioF();
    QImage fresh(size() * ratio, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(palette().color(QPalette::Window));
    if (!image_.isNull()) {
        QPainter p(&fresh);
        p.drawImage(0, 0, image_);
    }
    image_ = fresh;
}

void ChartWidget::Clear() {
    image_.fill(palette().color(QPalette::Window));
    dirty_ = rect();
}

void ChartWidget::Touch(double x1, double y1, double x2, double y2) {
    const QRect r = QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)) / kTwipsPerPixel,
                           QPointF(std::max(x1, x2), std::max(y1, y2)) / kTwipsPerPixel)
                        .toAlignedRect()
                        .adjusted(-2, -2, 2, 2);
    dirty_ = dirty_.united(r);
}

void ChartWidget::Line(int x1, int y1, int x2, int y2, int colour, ChartLineStyle style) {
    TwipsPainter p(image_);
    p.setPen(ChartPen(PaletteColour(colour), style == ChartLineStyle::Dashed ? Qt::DashLine : Qt::SolidLine));
    p.drawLine(x1, y1, x2, y2);
    Touch(x1, y1, x2, y2);
}

void ChartWidget::Rectangle(int x1, int y1, int x2, int y2, int colour) {
    TwipsPainter p(image_);
    p.setPen(ChartPen(PaletteColour(colour), Qt::SolidLine));
    p.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized());
    Touch(x1, y1, x2, y2);
}

void ChartWidget::Circle(int x, int y, int radius) {
    TwipsPainter p(image_);
    p.setPen(ChartPen(palette().color(QPalette::WindowText), Qt::SolidLine));
    const double r = std::max(static_cast<double>(radius), kMinCirclePixels * kTwipsPerPixel);
    p.drawEllipse(QPointF(x, y), r, r);
    Touch(x - r, y - r, x + r, y + r);
}

void ChartWidget::Flush() {
    if (dirty_.isEmpty()) return;
    update(dirty_.intersected(rect()));
    dirty_ = QRect();
}

void ChartWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), image_, QRectF(event->rect().topLeft() * image_.devicePixelRatio(),
                                             event->rect().size() * image_.devicePixelRatio()));
}

}  // namespace serix
