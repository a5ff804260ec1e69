#include "app/report/Svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bp::app::report {

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // Control bytes have no place in a page; what a file holds is shown, never obeyed.
            out += static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' ? '?' : c;
        }
    }
    return out;
}

std::string Number(double value, int digits) {
    char text[64];
    if (std::fabs(value - std::round(value)) < 1e-9)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

double Scale::operator()(double value) const {
    const double span = High - Low;
    return span == 0 ? From : From + (value - Low) / span * (To - From);
}

std::vector<double> NiceTicks(double low, double high, int count) {
    if (!(high > low)) high = low + 1;
    const double raw = (high - low) / std::max(count, 1);
    const double power = std::pow(10, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) {
            step = m * power;
            break;
        }
    // Counted in whole steps, so the ticks carry no summed rounding.
    const auto first = static_cast<long long>(std::floor(low / step));
    const auto last = static_cast<long long>(std::ceil(high / step - 1e-9));
    std::vector<double> ticks;
    for (long long i = first; i <= std::max(last, first + 1); ++i)
        ticks.push_back(double(i) * step);
    return ticks;
}

namespace {
std::string Attr(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}
} // namespace

SvgCanvas::SvgCanvas(double width, double height, std::string_view id, std::string_view label) {
    m_out = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + Escape(id) + "\" viewBox=\"0 0 " +
            Attr(width) + " " + Attr(height) + "\" role=\"img\" aria-label=\"" + Escape(label) + "\">\n";
}

void SvgCanvas::Shape(std::string_view open, std::string_view cls, std::string_view title) {
    m_out += open;
    if (!cls.empty()) m_out += " class=\"" + Escape(cls) + "\"";
    if (title.empty()) {
        m_out += "/>\n";
        return;
    }
    // A <title> child is the shape's tooltip.
    const std::string_view name = open.substr(1, open.find(' ') - 1);
    m_out += "><title>" + Escape(title) + "</title></" + std::string(name) + ">\n";
}

void SvgCanvas::Rect(double x, double y, double w, double h, std::string_view cls, std::string_view title) {
    Shape("<rect x=\"" + Attr(x) + "\" y=\"" + Attr(y) + "\" width=\"" + Attr(std::max(w, 0.0)) +
              "\" height=\"" + Attr(std::max(h, 0.0)) + "\"",
          cls, title);
}

void SvgCanvas::Line(double x1, double y1, double x2, double y2, std::string_view cls) {
    Shape("<line x1=\"" + Attr(x1) + "\" y1=\"" + Attr(y1) + "\" x2=\"" + Attr(x2) + "\" y2=\"" + Attr(y2) +
              "\"",
          cls, {});
}

void SvgCanvas::Circle(double cx, double cy, double r, std::string_view cls, std::string_view title) {
    Shape("<circle cx=\"" + Attr(cx) + "\" cy=\"" + Attr(cy) + "\" r=\"" + Attr(r) + "\"", cls, title);
}

void SvgCanvas::Polyline(const std::vector<std::pair<double, double>>& points, std::string_view cls) {
    std::string open = "<polyline points=\"";
    for (const auto& [x, y] : points)
        open += Attr(x) + "," + Attr(y) + " ";
    open += "\"";
    Shape(open, cls, {});
}

void SvgCanvas::Text(double x, double y, std::string_view text, std::string_view cls, std::string_view anchor,
                     double rotate) {
    m_out += "<text x=\"" + Attr(x) + "\" y=\"" + Attr(y) + "\" text-anchor=\"" + Escape(anchor) + "\"";
    if (!cls.empty()) m_out += " class=\"" + Escape(cls) + "\"";
    if (rotate != 0) m_out += " transform=\"rotate(" + Attr(rotate) + " " + Attr(x) + " " + Attr(y) + ")\"";
    m_out += ">" + Escape(text) + "</text>\n";
}

std::string SvgCanvas::Finish() {
    m_out += "</svg>\n";
    return std::move(m_out);
}

} // namespace bp::app::report
