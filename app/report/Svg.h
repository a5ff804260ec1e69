#pragma once
// A small SVG writer for the report's charts: text escaped for HTML, linear scales with round
// ticks, and a canvas that writes shapes (each with an optional tooltip) into an inline <svg>.

#include <string>
#include <string_view>
#include <vector>

namespace bp::app::report {

// Text safe inside HTML and SVG, as element content and as a quoted attribute.
std::string Escape(std::string_view text);
// A number as a chart shows it: whole numbers without decimals, others with at most `digits`.
std::string Number(double value, int digits = 2);

// Maps [Low, High] onto [From, To] (To < From for a y axis that grows upwards).
struct Scale {
    double Low = 0, High = 1, From = 0, To = 1;
    double operator()(double value) const;
};
// About `count` round values (1, 2 or 5 times a power of ten apart) from `low` to past `high`.
std::vector<double> NiceTicks(double low, double high, int count);

class SvgCanvas {
public:
    // `label` is what a screen reader says of the chart.
    SvgCanvas(double width, double height, std::string_view id, std::string_view label);

    void Rect(double x, double y, double w, double h, std::string_view cls, std::string_view title = {});
    void Line(double x1, double y1, double x2, double y2, std::string_view cls);
    void Circle(double cx, double cy, double r, std::string_view cls, std::string_view title = {});
    void Polyline(const std::vector<std::pair<double, double>>& points, std::string_view cls);
    // anchor: "start", "middle" or "end"; rotate: degrees about the text's point.
    void Text(double x, double y, std::string_view text, std::string_view cls,
              std::string_view anchor = "middle", double rotate = 0);
    // The finished element.
    std::string Finish();

private:
    void Shape(std::string_view open, std::string_view cls, std::string_view title);
    std::string m_out;
};

} // namespace bp::app::report
