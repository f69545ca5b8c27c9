// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results chart's primitives carried out by a QPainter: on the results window, and into PNG
// (QImage), SVG (QSvgGenerator) and PDF (QPdfWriter). One painting routine for all of them.
#include <QPainter>

#include "results/results_chart.h"

namespace serix {

class QtResultsCanvas : public ResultsCanvas {
public:
    explicit QtResultsCanvas(QPainter& painter);

    void FillRect(const ChartRect& r, ChartColour colour) override;
    void Line(ChartPoint a, ChartPoint b, ChartColour colour, double width) override;
    void Polyline(const std::vector<ChartPoint>& points, ChartColour colour, double width) override;
    void Polygon(const std::vector<ChartPoint>& points, ChartColour colour) override;
    void Text(ChartPoint at, const std::string& text, double size, ChartColour colour, TextAlign align,
              bool bold) override;

private:
    QPainter& painter_;
};

// The whole chart of `r` at width x height logical pixels on the painter.
void PaintResultsChartWithQt(QPainter& painter, const AnalysisResult& r, double width, double height);

}  // namespace serix
