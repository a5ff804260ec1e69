#pragma once
// The game's canvas in the browser: a WebGL 2 context on the page's <canvas id="canvas">, the
// screen's size in pixels as the canvas's place on the page at the device pixel ratio (so it is
// sharp on a phone and follows rotations and resizes), touches and the mouse as the one pointer
// (screen pixels, origin bottom-left), and the tab's visibility as the window focus. Its drawing
// buffer may be smaller than the screen (the browser stretches it over the canvas's place).

#include "platform/gl/GlApi.h"
#include "platform/web/WebGlContext.h"

#include <string>

namespace bp::platform {

class WebCanvas {
public:
    WebCanvas() = default;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // False with a reason when the browser offers no WebGL 2.
    bool Open(std::string& why);

    std::string ContextDescription() const { return m_description; }
    // What draws the pixels: the GPU or software rasteriser's name where the browser tells it.
    std::string RendererName() const { return m_rendererName; }

    // The canvas's size on the page times the device pixel ratio: the screen's size in pixels,
    // which the pointer and the layout count in.
    void FitToPage(int& width, int& height);
    // The WebGL context on the canvas (its drawing buffer sized by the frontend).
    WebGlContext& Context() { return m_gl; }
    // The device pixel ratio the last FitToPage used (it changes as the page moves to a screen of
    // another density or is zoomed).
    double PixelRatio() const { return m_ratio; }
    // The safe area's insets (notches, rounded corners, the home bar) in screen pixels.
    void SafeArea(int& left, int& top, int& right, int& bottom) const;

    // The pointer in screen pixels from CSS pixels of the page.
    void ToPixels(double cssX, double cssY, float& px, float& py) const;
    // Ends a touch that will not be released here (the tab went away).
    void CancelPointer();
    void ReportVisibility(bool visible);

    // State of the one pointer: a touch's identifier, -1 for the mouse, or none.
    bool Pressed = false;
    long PointerId = 0;
    float LastX = 0, LastY = 0;

private:
    WebGlContext m_gl{"#canvas"};
    std::string m_description, m_rendererName;
    int m_width = 0, m_height = 0;
    double m_cssWidth = 0, m_cssHeight = 0, m_ratio = 1;
    bool m_visible = true;
};

} // namespace bp::platform
