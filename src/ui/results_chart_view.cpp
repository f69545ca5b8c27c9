// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/results_chart_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/qt_results_canvas.h"
#include "ui/qt_text.h"

namespace serix {

namespace {

// The chart as a screen reader sees it: a chart whose value is the read-out shown.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(ResultsChartView* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return static_cast<const ResultsChartView*>(widget())->ReadOutText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* ChartAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ResultsChartView::staticMetaObject.className()))
        return new ChartAccessible(static_cast<ResultsChartView*>(object));
    return nullptr;
}

}  // namespace

ResultsChartView::ResultsChartView(const AnalysisResult& result, QWidget* parent)
    : QWidget(parent), result_(result) {
    static const bool factoryInstalled = (QAccessible::installFactory(ChartAccessibleFactory), true);
    (void)factoryInstalled;
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);  // the arrow keys move the read-out
    setMinimumSize(320, 240);
    setAccessibleName(QStringLiteral("Chart"));
    layout_ = LayoutResultsChart(result_, width(), height());
    setAccessibleDescription(ToQt(ChartDescription(result_)));
    fullDetail_.setSingleShot(true);
    fullDetail_.setInterval(150);  // after a resize has come to rest
    connect(&fullDetail_, &QTimer::timeout, this, [this] { update(); });
}

void ResultsChartView::resizeEvent(QResizeEvent*) {
    quickFrame_ = true;
    ResultChanged();
}

void ResultsChartView::ResultChanged() {
    layout_ = LayoutResultsChart(result_, width(), height());
    drawn_ = QImage();  // drawn afresh
    // The read-out belongs to the old layout: it would stay where the chart no longer is.
    HideReadOut();
    setAccessibleDescription(ToQt(ChartDescription(result_)));
    update();
}

void ResultsChartView::paintEvent(QPaintEvent*) {
    // More periods than pixels: the first frame draws each pixel column's extremes only.
    const bool quick = quickFrame_ && static_cast<double>(result_.Periods.size()) > 2.0 * width();
    const SeriesDetail detail = quick ? SeriesDetail::PerPixel : SeriesDetail::Full;
    const qreal ratio = devicePixelRatioF();
    if (drawn_.isNull() || drawn_.size() != size() * ratio || drawnDetail_ != detail) {
        // Logical pixels: the painter scales to the screen's device pixels itself.
        drawn_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        drawn_.setDevicePixelRatio(ratio);
        QPainter chart(&drawn_);
        chart.setRenderHint(QPainter::Antialiasing, true);
        QtResultsCanvas canvas(chart);
        PaintResultsChart(result_, layout_, canvas, detail);
        drawnDetail_ = detail;
    }
    lastDetail_ = detail;
    if (!firstDetail_) firstDetail_ = detail;
    if (quick) fullDetail_.start();
    quickFrame_ = false;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), drawn_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!hover_) return;
    // The period under the mouse: a cursor line across its panel and a mark on the curve.
    for (std::size_t i = 0; i < layout_.panels.size(); ++i) {
        const ChartPanel& p = layout_.panels[i];
        if (p.dimension != hover_->dimension) continue;
        const double x = PeriodX(p, hover_->period, static_cast<int>(result_.Periods.size()));
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        painter.drawLine(QPointF(x, p.plot.y), QPointF(x, p.bars.y + p.bars.h));
        const float v = result_.Series[i].Value[static_cast<std::size_t>(hover_->period - 1)];
        if (std::isfinite(v)) {
            painter.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 1.5));
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(x, ValueY(p, v)), 3.5, 3.5);
        }
        PaintReadOutBox(painter, p, x);
    }
}

void ResultsChartView::PaintReadOutBox(QPainter& painter, const ChartPanel& p, double x) {
    // Drawn on the chart itself rather than in a tool tip window: it goes with the chart's next
    // frame, so no copy of it can stay behind after a resize or a move.
    const QString text = ReadOutText();
    const QFontMetrics fm(font());
    const QRect textRect = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, text);
    QRectF box(0, 0, textRect.width() + 12, textRect.height() + 8);
    // Beside the cursor line, on the side with room, inside the panel's plot.
    const double gap = 10;
    double left = x + gap;
    if (left + box.width() > p.plot.x + p.plot.w) left = x - gap - box.width();
    box.moveTo(std::max(left, 0.0), p.plot.y + 4);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(QColor(0xFF, 0xFF, 0xF0));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, text);
}

QString ResultsChartView::HoverTextAt(QPointF at) const {
    const std::optional<ChartHit> hit = HitTest(result_, layout_, {at.x(), at.y()});
    return hit ? ToQt(HoverText(result_, *hit)) : QString();
}

QString ResultsChartView::ReadOutText() const { return hover_ ? ToQt(HoverText(result_, *hover_)) : QString(); }

void ResultsChartView::ShowReadOut(const std::optional<ChartHit>& hit) {
    const bool moved = hit.has_value() != hover_.has_value() ||
                       (hit && (hit->dimension != hover_->dimension || hit->period != hover_->period));
    hover_ = hit;
    if (!moved) return;
    update();
    if (!hit) return;
    QAccessibleValueChangeEvent announce(this, ReadOutText());
    QAccessible::updateAccessibility(&announce);
}

void ResultsChartView::HideReadOut() {
    hover_.reset();
    update();
}

void ResultsChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    ShowReadOut(HitTest(result_, layout_, {at.x(), at.y()}));
}

void ResultsChartView::leaveEvent(QEvent*) { HideReadOut(); }

void ResultsChartView::hideEvent(QHideEvent*) { HideReadOut(); }

void ResultsChartView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) HideReadOut();
}

void ResultsChartView::keyPressEvent(QKeyEvent* event) {
    const int periods = static_cast<int>(result_.Periods.size());
    if (periods < 1 || layout_.panels.empty()) return QWidget::keyPressEvent(event);
    ChartHit hit = hover_.value_or(ChartHit{layout_.panels.front().dimension, 0});
    int panel = 0;
    for (std::size_t i = 0; i < layout_.panels.size(); ++i)
        if (layout_.panels[i].dimension == hit.dimension) panel = static_cast<int>(i);
    const int lastPanel = static_cast<int>(layout_.panels.size()) - 1;
    switch (event->key()) {
        case Qt::Key_Left: hit.period = hover_ ? std::max(1, hit.period - 1) : periods; break;
        case Qt::Key_Right: hit.period = hover_ ? std::min(periods, hit.period + 1) : 1; break;
        case Qt::Key_Home: hit.period = 1; break;
        case Qt::Key_End: hit.period = periods; break;
        // Up and Down move between the dimensions' panels, at the same period.
        case Qt::Key_Up: panel = std::max(0, panel - 1); break;
        case Qt::Key_Down: panel = std::min(lastPanel, panel + 1); break;
        default: return QWidget::keyPressEvent(event);
    }
    hit.period = std::clamp(hit.period, 1, periods);
    const ChartPanel& p = layout_.panels[static_cast<std::size_t>(panel)];
    hit.dimension = p.dimension;
    ShowReadOut(hit);
}

}  // namespace serix
