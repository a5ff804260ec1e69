#include "platform/desktop/DesktopWindow.h"

#define GLFW_INCLUDE_NONE
#include "engine/core/Redraw.h"
#include "engine/input/Input.h"
#include "platform/Focus.h"

#include <GLFW/glfw3.h>
#include <algorithm>

namespace bp::platform {

namespace {

// Kept at file scope because GLFW's error callback carries no user pointer. It holds only the
// latest failure, which Open quotes in its reason.
std::string g_glfwError;

void OnGlfwError(int, const char* text) {
    g_glfwError = text ? text : "unknown GLFW error";
}

void* LoadProc(const char* name) {
    return reinterpret_cast<void*>(glfwGetProcAddress(name));
}

struct ContextChoice {
    const char* Name;
    gl::GlFlavour Flavour;
    int Api, Creation, Major, Minor;
};

} // namespace

// The window goes before GLFW is shut down. m_ownsGlfw stays false when glfwInit failed, so there
// is then nothing to terminate.
DesktopWindow::~DesktopWindow() {
    if (m_window) glfwDestroyWindow(m_window);
    if (m_ownsGlfw) glfwTerminate();
}

gl::GlProcLoader DesktopWindow::Loader() {
    return &LoadProc;
}

bool DesktopWindow::Open(const WindowOptions& options, std::string& why) {
    glfwSetErrorCallback(&OnGlfwError);
    if (!glfwInit()) {
        why = "no display (" + g_glfwError + ")";
        return false;
    }
    m_ownsGlfw = true;
    // ES 3.0 first, so the desktop runs the renderer exactly as the web build does.
    const ContextChoice choices[] = {
        {"OpenGL ES 3.0", gl::GlFlavour::Es3, GLFW_OPENGL_ES_API, GLFW_NATIVE_CONTEXT_API, 3, 0},
        {"OpenGL ES 3.0 (EGL)", gl::GlFlavour::Es3, GLFW_OPENGL_ES_API, GLFW_EGL_CONTEXT_API, 3, 0},
        {"OpenGL 3.3 core", gl::GlFlavour::Desktop33, GLFW_OPENGL_API, GLFW_NATIVE_CONTEXT_API, 3, 3},
    };
    for (const ContextChoice& c : choices) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, c.Api);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, c.Creation);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, c.Major);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, c.Minor);
        if (c.Api == GLFW_OPENGL_API) {
            glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
            glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        }
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, options.Visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE); // high-DPI screens get a larger window
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_STENCIL_BITS, 0);
        m_window = glfwCreateWindow(options.Width, options.Height, options.Title.c_str(), nullptr, nullptr);
        if (!m_window) continue;
        glfwMakeContextCurrent(m_window);
        const char* missing = nullptr;
        if (gl::LoadGl(&LoadProc, &missing)) {
            m_flavour = c.Flavour;
            const auto* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
            const auto* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
            m_description =
                std::string(c.Name) + ": " + (version ? version : "?") + ", " + (renderer ? renderer : "?");
            break;
        }
        g_glfwError = std::string("missing GL entry point ") + (missing ? missing : "?");
        glfwDestroyWindow(m_window);
        m_window = nullptr;
    }
    if (!m_window) {
        why = "no OpenGL ES 3.0 or OpenGL 3.3 context (" + g_glfwError + ")";
        return false;
    }
    if (options.FitToScreen) FitToWorkArea();
    glfwSwapInterval(options.VSync ? 1 : 0);
    glfwSetWindowUserPointer(m_window, this);
    glfwSetMouseButtonCallback(m_window, &OnMouseButton);
    glfwSetCursorPosCallback(m_window, &OnCursor);
    glfwSetWindowFocusCallback(m_window, &OnFocus);
    glfwSetWindowIconifyCallback(m_window, &OnIconify);
    // The window's picture was damaged (uncovered, restored, moved to another screen's scale):
    // the next frame draws it again.
    glfwSetWindowRefreshCallback(m_window, [](GLFWwindow*) { engine::Redraw::Request(); });
    glfwSetWindowContentScaleCallback(m_window, [](GLFWwindow*, float, float) { engine::Redraw::Request(); });
    m_focused = !options.Visible || glfwGetWindowAttrib(m_window, GLFW_FOCUSED) == GLFW_TRUE;
    return true;
}

void DesktopWindow::FitToWorkArea() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return;
    int x = 0, y = 0, areaW = 0, areaH = 0, w = 0, h = 0;
    glfwGetMonitorWorkarea(monitor, &x, &y, &areaW, &areaH);
    glfwGetWindowSize(m_window, &w, &h);
    if (areaW <= 0 || areaH <= 0 || w <= 0 || h <= 0 || (w <= areaW && h <= areaH)) return;
    // Leave room for the window's title bar.
    double scale = std::min(double(areaW) / w, double(areaH) * 0.94 / h);
    // One scale for both sides keeps the shape: 720 x 1280 in a work area of 1920 x 1040 gives
    // min(2.67, 0.76), so about 549 x 977.
    glfwSetWindowSize(m_window, std::max(64, int(w * scale)), std::max(64, int(h * scale)));
}

void DesktopWindow::PollEvents() {
    glfwPollEvents();
}

void DesktopWindow::WaitEvents(double seconds) {
    if (seconds > 0)
        glfwWaitEventsTimeout(seconds);
    else
        glfwPollEvents();
}

void DesktopWindow::SwapBuffers() {
    glfwSwapBuffers(m_window);
}

bool DesktopWindow::ShouldClose() const {
    return glfwWindowShouldClose(m_window);
}

void DesktopWindow::FramebufferSize(int& width, int& height) const {
    glfwGetFramebufferSize(m_window, &width, &height);
}

int DesktopWindow::RefreshRate() const {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

// In a 720 x 1280 window with a 1440 x 2560 framebuffer, the cursor at (100, 200) becomes (200,
// 2160). A window side of zero takes scale 1 instead of dividing by zero.
void DesktopWindow::ToPixels(double x, double y, float& px, float& py) const {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(m_window, &ww, &wh);
    glfwGetFramebufferSize(m_window, &fw, &fh);
    double sx = ww > 0 ? double(fw) / ww : 1, sy = wh > 0 ? double(fh) / wh : 1;
    px = float(x * sx);
    py = float(double(fh) - y * sy);
}

void DesktopWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    engine::PointerEvent e;
    self->ToPixels(x, y, e.Position.x, e.Position.y);
    // A release is passed on only after a reported press, so one that arrives after ReportFocus
    // has ended the touch pushes no second Up.
    if (action == GLFW_PRESS && !self->m_pressed) {
        e.Kind = engine::PointerEvent::Type::Down;
        self->m_pressed = true;
        engine::Input::Push(e);
    } else if (action == GLFW_RELEASE && self->m_pressed) {
        e.Kind = engine::PointerEvent::Type::Up;
        self->m_pressed = false;
        engine::Input::Push(e);
    }
}

void DesktopWindow::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w));
    // A finger has no hover: moves count only while the button is down.
    if (!self || !self->m_pressed) return;
    engine::PointerEvent e;
    e.Kind = engine::PointerEvent::Type::Move;
    self->ToPixels(x, y, e.Position.x, e.Position.y);
    engine::Input::Push(e);
}

void DesktopWindow::ReportFocus(bool focused) {
    // Minimising can reach here through both OnFocus and OnIconify; the second report finds the
    // same state and stops.
    if (focused == m_focused) return;
    m_focused = focused;
    if (!focused && m_pressed) {
        // The release will never come to this window: end the touch where the pointer was.
        m_pressed = false;
        double x = 0, y = 0;
        glfwGetCursorPos(m_window, &x, &y);
        engine::PointerEvent e;
        e.Kind = engine::PointerEvent::Type::Up;
        ToPixels(x, y, e.Position.x, e.Position.y);
        engine::Input::Push(e);
    }
    OnFocusChanged.Invoke(focused);
}

void DesktopWindow::OnFocus(GLFWwindow* w, int focused) {
    if (auto* self = static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w)))
        self->ReportFocus(focused == GLFW_TRUE);
}

// A restored window may not have the focus yet, so GLFW is asked; if the focus comes later,
// OnFocus reports it.
void DesktopWindow::OnIconify(GLFWwindow* w, int iconified) {
    auto* self = static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w));
    if (!self) return;
    if (iconified)
        self->ReportFocus(false);
    else
        self->ReportFocus(glfwGetWindowAttrib(w, GLFW_FOCUSED) == GLFW_TRUE);
}

} // namespace bp::platform
