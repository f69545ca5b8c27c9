/*
 * Keeps a layout of the result for the current widget size and tests the mouse against that same
 * layout, so painting and hit-testing agree on where a period lies. Mouse moves set hover_ and
 * request a repaint; paintEvent then draws the cursor from it. The result is referred to, not
 * owned, and must outlive the view.
 */
#include "ui/results_chart_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "ui/qt_results_canvas.h"
#include "ui/qt_text.h"

namespace serix {

ResultsChartView::ResultsChartView(const AnalysisResult& result, QWidget* parent)
    : QWidget(parent), result_(result) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setMinimumSize(320, 240);
    layout_ = LayoutResultsChart(result_, width(), height());
}

void ResultsChartView::resizeEvent(QResizeEvent*) { ResultChanged(); }

void ResultsChartView::ResultChanged() {
    layout_ = LayoutResultsChart(result_, width(), height());
    // The old hit may name a period that the new result lacks, and paintEvent indexes the values
    // by it.
    hover_.reset();
    update();
}

void ResultsChartView::paintEvent(QPaintEvent*) {
    // Logical pixels: the painter scales to the screen's device pixels itself.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QtResultsCanvas canvas(painter);
    PaintResultsChart(result_, layout_, canvas);
    if (!hover_) return;
    // The period under the mouse: a cursor line across its panel and a mark on the curve.
    for (std::size_t i = 0; i < layout_.panels.size(); ++i) {
        const ChartPanel& p = layout_.panels[i];
        if (p.dimension != hover_->dimension) continue;
        const double x = PeriodX(p, hover_->period, static_cast<int>(result_.Periods.size()));
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        painter.drawLine(QPointF(x, p.plot.y), QPointF(x, p.bars.y + p.bars.h));
        // Panel i is read together with Series[i]. Periods count from 1, so period 5 is Value[4].
        // A value that is not finite gets the cursor line but no mark.
        const float v = result_.Series[i].Value[static_cast<std::size_t>(hover_->period - 1)];
        if (std::isfinite(v)) {
            painter.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 1.5));
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(x, ValueY(p, v)), 3.5, 3.5);
        }
    }
}

QString ResultsChartView::HoverTextAt(QPointF at) const {
    const std::optional<ChartHit> hit = HitTest(result_, layout_, {at.x(), at.y()});
    return hit ? ToQt(HoverText(result_, *hit)) : QString();
}

void ResultsChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    const std::optional<ChartHit> hit = HitTest(result_, layout_, {at.x(), at.y()});
    // True when the hover appears, vanishes or lands on another period or dimension. Moves within
    // one period neither repaint nor show the tooltip again.
    const bool moved = hit.has_value() != hover_.has_value() ||
                       (hit && (hit->dimension != hover_->dimension || hit->period != hover_->period));
    hover_ = hit;
    if (!moved) return;
    update();
    if (hit)
        QToolTip::showText(event->globalPosition().toPoint(), ToQt(HoverText(result_, *hit)), this);
    else
        QToolTip::hideText();
}

void ResultsChartView::leaveEvent(QEvent*) {
    hover_.reset();
    QToolTip::hideText();
    update();
}

}  // namespace serix
