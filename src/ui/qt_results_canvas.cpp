// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_results_canvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "ui/qt_text.h"

namespace serix {

namespace {

// Turns the chart's drawing primitives into QPainter calls, so one chart routine serves every
// device a painter can open on. PaintResultsChartWithQt sets the render hints, wraps the painter
// in a canvas and lets DrawResultsChart call back into it. The painter is borrowed, and its pen,
// brush and font carry over between calls, so each primitive sets those it depends on.
QColor ToQColor(ChartColour c) {
    QColor q = QColor::fromRgb(c.rgb);
    // Set after fromRgb, which makes the colour opaque whatever the top byte holds.
    q.setAlphaF(static_cast<float>(c.opacity));
    return q;
}

QPen ChartPen(ChartColour c, double width) {
    QPen pen(ToQColor(c), width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPolygonF ToPolygon(const std::vector<ChartPoint>& points) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const ChartPoint& p : points) poly << QPointF(p.x, p.y);
    return poly;
}

}  // namespace

QtResultsCanvas::QtResultsCanvas(QPainter& painter) : painter_(painter) {}

void QtResultsCanvas::FillRect(const ChartRect& r, ChartColour colour) {
    painter_.fillRect(QRectF(r.x, r.y, r.w, r.h), ToQColor(colour));
}

void QtResultsCanvas::Line(ChartPoint a, ChartPoint b, ChartColour colour, double width) {
    painter_.setPen(ChartPen(colour, width));
    painter_.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
}

void QtResultsCanvas::Polyline(const std::vector<ChartPoint>& points, ChartColour colour, double width) {
    // As a path, so that an SVG file holds the series as one <path>.
    QPainterPath path;
    path.addPolygon(ToPolygon(points));
    painter_.setPen(ChartPen(colour, width));
    // drawPath also fills with the current brush; without this an open curve would be closed and
    // filled.
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
}

void QtResultsCanvas::Polygon(const std::vector<ChartPoint>& points, ChartColour colour) {
    // No outline, so the filled area does not grow by half a pen width.
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(colour));
    painter_.drawPolygon(ToPolygon(points));
    painter_.setBrush(Qt::NoBrush);
}

void QtResultsCanvas::Text(ChartPoint at, const std::string& text, double size, ChartColour colour, TextAlign align,
                           bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Qt wants a pixel size above zero: 10.6 becomes 11, and 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setBold(bold);
    painter_.setFont(font);
    const QString q = ToQt(text);
    double x = at.x;
    if (align != TextAlign::Left) {
        // Measured for the painter's own device, as the same font can have other widths on a
        // printer or an image.
        const double w = QFontMetricsF(font, painter_.device()).horizontalAdvance(q);
        // With x = 100 and a text 40 wide, centred text starts at 80 and right-aligned text at 60.
        x -= align == TextAlign::Centre ? w / 2 : w;
    }
    painter_.setPen(ToQColor(colour));
    // The y given to drawText is the baseline, not the top of the letters.
    painter_.drawText(QPointF(x, at.y), q);
}

void PaintResultsChartWithQt(QPainter& painter, const AnalysisResult& r, double width, double height) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QtResultsCanvas canvas(painter);
    DrawResultsChart(r, width, height, canvas);
}

}  // namespace serix
