#pragma once
// The game's window on the desktop (GLFW): an OpenGL ES 3.0 context where the system offers one,
// else desktop OpenGL 3.3 core; the mouse as the touch pointer (framebuffer pixels, origin
// bottom-left); focus changes; close requests.

#include "platform/gl/GlApi.h"

#include <string>

struct GLFWwindow;

namespace bp::platform {

struct WindowOptions {
    int Width = 720; // screen coordinates; the framebuffer may be larger on high-DPI screens
    int Height = 1280;
    bool Visible = true;
    bool VSync = true;
    // Shrinks the window (keeping its shape) when it would not fit the screen's work area.
    bool FitToScreen = false;
    std::string Title = "Blockpark";
};

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False with a reason when there is no display or no usable GL context.
    bool Open(const WindowOptions& options, std::string& why);

    gl::GlFlavour Flavour() const { return m_flavour; }
    std::string ContextDescription() const { return m_description; }
    static gl::GlProcLoader Loader();

    // Delivers pending window events: pointer events go to engine::Input, focus changes to
    // bp::platform::OnFocusChanged.
    void PollEvents();
    // The same, first waiting up to `seconds` for an event to come (0: no wait).
    void WaitEvents(double seconds);
    void SwapBuffers();
    bool ShouldClose() const;
    void FramebufferSize(int& width, int& height) const;
    // The monitor's refresh rate, 60 when unknown.
    int RefreshRate() const;

private:
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnIconify(GLFWwindow* w, int iconified);
    // Window coordinates to framebuffer pixels with y from the bottom.
    void ToPixels(double x, double y, float& px, float& py) const;
    void ReportFocus(bool focused);
    void FitToWorkArea();

    GLFWwindow* m_window = nullptr;
    gl::GlFlavour m_flavour = gl::GlFlavour::Es3;
    std::string m_description;
    bool m_pressed = false;
    bool m_focused = true;
    bool m_ownsGlfw = false;
};

} // namespace bp::platform
