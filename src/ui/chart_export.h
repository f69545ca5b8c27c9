// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results chart saved as PNG, SVG or PDF, or as an image for the clipboard: the painting
// routine of the screen on another device. Files are written whole or not at all.
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "results/analysis_result.h"

namespace serix {

enum class ChartFormat { Png, Svg, Pdf };

// The format an extension names (".png", ".SVG", ...), if any.
std::optional<ChartFormat> ChartFormatOfPath(const QString& path);
QString ChartFormatExtension(ChartFormat format);

// The chart at `size` logical pixels, rendered for a device pixel ratio (2 on a HiDPI screen).
QImage ChartImage(const AnalysisResult& r, QSize size, qreal devicePixelRatio);

// Writes the chart; false with `error` saying what went wrong.
bool SaveChart(const AnalysisResult& r, const QString& path, ChartFormat format, QSize size,
               qreal devicePixelRatio, QString& error);

}  // namespace serix
