// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_export.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "ui/qt_results_canvas.h"

namespace serix {

namespace {

// Logical pixels are 1/96 inch, on the screen and in the files.
constexpr int kLogicalDpi = 96;

bool PaintSvg(const AnalysisResult& r, QIODevice& out, QSize size) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(size);
    // The view box equals the size, so one drawing unit is one logical pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(kLogicalDpi);
    svg.setTitle(QStringLiteral("Serix results"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    PaintResultsChartWithQt(painter, r, size.width(), size.height());
    return painter.end();
}

bool PaintPdf(const AnalysisResult& r, QIODevice& out, QSize size) {
    QPdfWriter pdf(&out);
    pdf.setResolution(kLogicalDpi);
    // The page size is in points of 1/72 inch: a width of 960 pixels becomes 720 points, which at
    // 96 dpi is 960 units again, so the chart is laid out as on the screen.
    pdf.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / kLogicalDpi, size.height() * 72.0 / kLogicalDpi),
                              QPageSize::Point));
    // Without margins the painter's origin is the page corner and the chart fills the page.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("Serix results"));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    PaintResultsChartWithQt(painter, r, size.width(), size.height());
    return painter.end();
}

}  // namespace

std::optional<ChartFormat> ChartFormatOfPath(const QString& path) {
    // Only the text after the last dot counts, in any case: "run.v2.PNG" gives png.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "png") return ChartFormat::Png;
    if (ext == "svg") return ChartFormat::Svg;
    if (ext == "pdf") return ChartFormat::Pdf;
    return std::nullopt;
}

QString ChartFormatExtension(ChartFormat format) {
    switch (format) {
        case ChartFormat::Png: return QStringLiteral(".png");
        case ChartFormat::Svg: return QStringLiteral(".svg");
        case ChartFormat::Pdf: return QStringLiteral(".pdf");
    }
    return {};
}

QImage ChartImage(const AnalysisResult& r, QSize size, qreal devicePixelRatio) {
    // The size is in logical pixels: 800 x 600 at ratio 2 allocates 1600 x 1200, while the painter
    // still draws in 800 x 600 coordinates.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // Dots per metre grow with the ratio, so the printed size stays the same: 96 / 0.0254 gives
    // 3779 at ratio 1 and 7559 at ratio 2.
    image.setDotsPerMeterX(static_cast<int>(kLogicalDpi / 0.0254 * devicePixelRatio));
    image.setDotsPerMeterY(static_cast<int>(kLogicalDpi / 0.0254 * devicePixelRatio));
    // A new QImage holds uninitialised pixels, so it is filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintResultsChartWithQt(painter, r, size.width(), size.height());
    return image;
}

bool SaveChart(const AnalysisResult& r, const QString& path, ChartFormat format, QSize size,
               qreal devicePixelRatio, QString& error) {
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // export leaves an existing chart as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    bool painted = false;
    switch (format) {
        case ChartFormat::Png: painted = ChartImage(r, size, devicePixelRatio).save(&file, "PNG"); break;
        case ChartFormat::Svg: painted = PaintSvg(r, file, size); break;
        case ChartFormat::Pdf: painted = PaintPdf(r, file, size); break;
    }
    if (!painted) {
        file.cancelWriting();
        error = QStringLiteral("the chart could not be drawn into the file");
        return false;
    }
    // Write errors met while painting also surface here, so success is reported only after commit.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace serix
