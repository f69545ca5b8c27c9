// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/svg_canvas.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace serix {

namespace {

// Coordinates to a hundredth of a pixel, whatever the locale.
std::string Num(double v) {
    // A value that would round to zero becomes a plain 0 first; otherwise -0.003 would be written
    // as "-0.00" and trimmed to "-0".
    if (std::fabs(v) < 0.005) v = 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string s(buf, res.ptr);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The zeros are stripped up to the point, then the point itself: "12.50" ends as "12.5", and
    // "100.00" passes through "100." to "100", keeping the zeros of its whole part.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The mask keeps 24 bits, so the text is "#" and six digits, which with the terminator exactly
// fill buf. An rgb of 0x3366 gives "#003366".
std::string Colour(ChartColour c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c.rgb & 0xFFFFFFu));
    return buf;
}

// The result brings its own leading space, so callers append it directly. An opaque colour gets no
// attribute, because SVG takes a missing opacity as 1.
std::string Opacity(const char* attribute, ChartColour c) {
    return c.opacity < 1.0 ? std::string(" ") + attribute + "=\"" + Num(c.opacity) + "\"" : std::string();
}

// Text content with the five characters that XML reserves escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // One pass over the bytes, so the ampersands written here are not escaped again. The bytes
        // of a multi-byte UTF-8 character match none of the cases and are copied unchanged.
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += ch;
        }
    }
    return out;
}

// The first point moves the pen and the later ones draw to it: (0,0) and (10,5) give "M0 0 L10 5",
// and a closed path adds " Z" to return to the start.
std::string PathData(const std::vector<ChartPoint>& points, bool closed) {
    std::string d;
    for (std::size_t i = 0; i < points.size(); ++i)
        d += (i == 0 ? "M" : " L") + Num(points[i].x) + " " + Num(points[i].y);
    if (closed) d += " Z";
    return d;
}

}  // namespace

SvgCanvas::SvgCanvas(double width, double height) : width_(width), height_(height) {}

void SvgCanvas::FillRect(const ChartRect& r, ChartColour colour) {
    // Elements are appended in call order, which is also SVG's painting order: what is drawn later
    // covers what was drawn before.
    body_ += "<rect x=\"" + Num(r.x) + "\" y=\"" + Num(r.y) + "\" width=\"" + Num(r.w) + "\" height=\"" + Num(r.h) +
             "\" fill=\"" + Colour(colour) + "\"" + Opacity("fill-opacity", colour) + "/>\n";
}

void SvgCanvas::Line(ChartPoint a, ChartPoint b, ChartColour colour, double width) {
    body_ += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" + Num(b.y) +
             "\" stroke=\"" + Colour(colour) + "\" stroke-width=\"" + Num(width) + "\"" +
             Opacity("stroke-opacity", colour) + " stroke-linecap=\"square\"/>\n";
}

void SvgCanvas::Polyline(const std::vector<ChartPoint>& points, ChartColour colour, double width) {
    // The explicit fill="none" is needed because SVG fills a path with black by default, even an
    // open one.
    body_ += "<path d=\"" + PathData(points, false) + "\" fill=\"none\" stroke=\"" + Colour(colour) +
             "\" stroke-width=\"" + Num(width) + "\"" + Opacity("stroke-opacity", colour) +
             " stroke-linejoin=\"round\"/>\n";
}

void SvgCanvas::Polygon(const std::vector<ChartPoint>& points, ChartColour colour) {
    body_ += "<path d=\"" + PathData(points, true) + "\" fill=\"" + Colour(colour) + "\"" +
             Opacity("fill-opacity", colour) + " stroke=\"none\"/>\n";
}

void SvgCanvas::Text(ChartPoint at, const std::string& text, double size, ChartColour colour, TextAlign align,
                     bool bold) {
    const char* anchor = align == TextAlign::Left ? "start" : align == TextAlign::Centre ? "middle" : "end";
    // The y coordinate is the text's baseline, not its top, and the anchor says which part of the
    // text lies at x.
    body_ += "<text x=\"" + Num(at.x) + "\" y=\"" + Num(at.y) + "\" font-size=\"" + Num(size) + "\" text-anchor=\"" +
             anchor + "\" fill=\"" + Colour(colour) + "\"" + (bold ? " font-weight=\"bold\"" : "") + ">" +
             Escaped(text) + "</text>\n";
}

std::string SvgCanvas::Document() const {
    // The viewBox repeats the width and height, so one drawing unit is one pixel. The body is left
    // open in the member, so drawing may go on after a call.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           Num(width_) + "\" height=\"" + Num(height_) + "\" viewBox=\"0 0 " + Num(width_) + " " + Num(height_) +
           "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n" + body_ + "</svg>\n";
}

std::string ResultsChartSvg(const AnalysisResult& r, double width, double height) {
    SvgCanvas canvas(width, height);
    DrawResultsChart(r, width, height, canvas);
    return canvas.Document();
}

}  // namespace serix
