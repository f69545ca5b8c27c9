// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results chart on the screen: laid out afresh for every size, painted by the routine that
// the exports use, and the period under the mouse (or chosen with the arrow keys once the chart
// has the focus) shown with its value and items, and announced to a screen reader.
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "results/results_chart.h"

namespace serix {

class ResultsChartView : public QWidget {
    Q_OBJECT
public:
    ResultsChartView(const AnalysisResult& result, QWidget* parent);

    const ResultsChartLayout& Layout() const { return layout_; }
    // The result has changed (a band was added): laid out and drawn again.
    void ResultChanged();
    // The text shown for the point (logical pixels), empty where no period lies under it.
    QString HoverTextAt(QPointF at) const;
    // The read-out's period and its text; nothing while none is shown.
    std::optional<ChartHit> ReadOut() const { return hover_; }
    QString ReadOutText() const;
    // How the last frame drew the series: a long series' first frame after showing or a resize
    // is drawn per pixel column, so that it shows at once; every period follows right after.
    SeriesDetail LastDetail() const { return lastDetail_; }
    std::optional<SeriesDetail> FirstDetail() const { return firstDetail_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows the read-out of `hit` beside its period, or hides it.
    void ShowReadOut(const std::optional<ChartHit>& hit);
    void HideReadOut();
    void PaintReadOutBox(QPainter& painter, const ChartPanel& p, double x);

    const AnalysisResult& result_;
    ResultsChartLayout layout_;
    std::optional<ChartHit> hover_;
    bool quickFrame_ = true;  // the next frame is drawn per pixel column, when that is fewer points
    SeriesDetail lastDetail_ = SeriesDetail::Full;
    std::optional<SeriesDetail> firstDetail_;
    QTimer fullDetail_;       // then every period, once the window has shown that frame
    // The chart as last drawn, so that moving the read-out repaints only what lies over it.
    QImage drawn_;
    SeriesDetail drawnDetail_ = SeriesDetail::Full;
};

}  // namespace serix
