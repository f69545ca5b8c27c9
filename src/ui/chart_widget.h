// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress chart's drawing surface: a backing image that the primitives are painted into (in
// twips) and that the widget repaints from. The widget lies under the window's controls and
// covers its whole client area, as drawing on the window itself would.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <vector>

#include "estimate/progress_chart.h"

namespace serix {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent);

    // The drawing primitives of ChartCanvas, in twips.
    void Clear();
    // The image always keeps what is drawn, so retained drawing is never off here: the frame,
    // drawn while it is off, would otherwise vanish at the next repaint.
    void SetRetained(bool) {}
    void Line(int x1, int y1, int x2, int y2, int colour, ChartLineStyle style);
    void Rectangle(int x1, int y1, int x2, int y2, int colour);
    void Circle(int x, int y, int radius);

    // Paints what was drawn since the last call into the image and repaints it on the screen.
    // Drawing only queues the primitives; the window calls this at display rate, since painting
    // and repainting once per plotted point would cost more than the estimation itself.
    void Flush();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Primitive {
        enum Kind { Line, Rectangle, Circle } kind;
        int x1, y1, x2, y2;  // a circle: centre and radius in x2
        int colour;
        ChartLineStyle style;
    };
    void Add(const Primitive& p);
    void PaintPending();
    // Sizes the image to the widget, keeping what it holds; also before the widget is first shown.
    void FitImage();

    QImage image_;
    std::vector<Primitive> pending_;
    QRect dirty_;
    double dashRun_ = 0;  // pixels of the dashed curve drawn up to dashEnd_
    QPoint dashEnd_{-1, -1};
};

}  // namespace serix
