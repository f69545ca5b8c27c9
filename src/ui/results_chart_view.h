#pragma once
// The results chart on the screen: laid out afresh for every size, painted by the routine that
// the exports use, and the period under the mouse shown with its value and items.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const AnalysisResult& result_;
    ResultsChartLayout layout_;
    std::optional<ChartHit> hover_;
};

}  // namespace serix
