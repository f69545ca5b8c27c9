// SPDX-License-Identifier: GPL-3.0-or-later
// The plain SVG writer: one element per primitive, texts escaped, coordinates to a hundredth.
#include <gtest/gtest.h>

#include "results/svg_canvas.h"

namespace serix::testing {
namespace {

// Draws one of each primitive on a single canvas and compares the complete document, so the
// elements must appear in call order between the header and the closing tag.
TEST(SvgCanvas, WritesOneElementPerPrimitive) {
    SvgCanvas svg(640, 480.5);
    // The opacity of 0.22 adds a fill-opacity attribute; the colours below give none and get no
    // such attribute.
    svg.FillRect({1, 2.25, 30, 40}, {0x1F4E9A, 0.22});
    svg.Line({0, 0}, {10, 0.004}, {0x404040}, 1);
    // 7.126 is rounded to 7.13, and the 0.004 above to 0; trailing zeros are dropped.
    svg.Polyline({{1, 2}, {3.5, 4}, {6, 7.126}}, {0x1F4E9A}, 1.5);
    svg.Polygon({{0, 0}, {1, 0}, {1, 1}}, {0xFF0000});
    // Right alignment becomes the anchor "end", and the five characters special to XML are each
    // escaped once.
    svg.Text({5, 6}, "R&D <50%> \"x\" 'y'", 11, {0x202020}, TextAlign::Right, true);
    EXPECT_EQ(svg.Document(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"640\" height=\"480.5\" "
              "viewBox=\"0 0 640 480.5\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n"
              "<rect x=\"1\" y=\"2.25\" width=\"30\" height=\"40\" fill=\"#1F4E9A\" fill-opacity=\"0.22\"/>\n"
              "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" stroke=\"#404040\" stroke-width=\"1\" "
              "stroke-linecap=\"square\"/>\n"
              "<path d=\"M1 2 L3.5 4 L6 7.13\" fill=\"none\" stroke=\"#1F4E9A\" stroke-width=\"1.5\" "
              "stroke-linejoin=\"round\"/>\n"
              "<path d=\"M0 0 L1 0 L1 1 Z\" fill=\"#FF0000\" stroke=\"none\"/>\n"
              "<text x=\"5\" y=\"6\" font-size=\"11\" text-anchor=\"end\" fill=\"#202020\" font-weight=\"bold\">"
              "R&amp;D &lt;50%&gt; &quot;x&quot; &apos;y&apos;</text>\n"
              "</svg>\n");
}

}  // namespace
}  // namespace serix::testing
