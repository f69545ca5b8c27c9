// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ResultsCanvas that writes an SVG document, in plain C++: serix-batch's --plot.
#include <string>

#include "results/results_chart.h"

namespace serix {

class SvgCanvas : public ResultsCanvas {
public:
    SvgCanvas(double width, double height);

    void FillRect(const ChartRect& r, ChartColour colour) override;
    void Line(ChartPoint a, ChartPoint b, ChartColour colour, double width) override;
    void Polyline(const std::vector<ChartPoint>& points, ChartColour colour, double width) override;
    void Polygon(const std::vector<ChartPoint>& points, ChartColour colour) override;
    void Text(ChartPoint at, const std::string& text, double size, ChartColour colour, TextAlign align,
              bool bold) override;

    // The whole document, closed.
    std::string Document() const;

private:
    double width_, height_;
    std::string body_;
};

// The results chart as an SVG document of the given size in pixels.
std::string ResultsChartSvg(const AnalysisResult& r, double width, double height);

}  // namespace serix
