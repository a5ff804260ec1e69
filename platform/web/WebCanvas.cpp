#include "platform/web/WebCanvas.h"

#include "engine/input/Input.h"
#include "platform/Focus.h"

#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace bp::platform {

namespace {

void* LoadProc(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

// env(safe-area-inset-*) is only readable through a styled element: the page keeps one.
// clang-format off
EM_JS(double, bp_safe_area_inset, (int side), {
    var probe = document.getElementById('safe-area-probe');
    if (!probe) return 0;
    var s = getComputedStyle(probe);
    var v = [ s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom ][side];
    return parseFloat(v) || 0;
});
// clang-format on

// Browsers answer GL_RENDERER with a generic name ("WebKit WebGL"); the real one, which tells a
// software rasteriser from a GPU, comes from WEBGL_debug_renderer_info where the browser offers it.
// Only that extension is asked for, so no other is switched on.
// clang-format off
EM_JS(void, bp_unmasked_renderer, (char* out, int size), {
    var gl = GL.currentContext ? GL.currentContext.GLctx : null;
    var info = gl ? gl.getExtension('WEBGL_debug_renderer_info') : null;
    stringToUTF8(info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "", out, size);
});
// clang-format on

void PushPointer(WebCanvas& canvas, engine::PointerEvent::Type kind, double cssX, double cssY) {
    engine::PointerEvent e;
    e.Kind = kind;
    canvas.ToPixels(cssX, cssY, e.Position.x, e.Position.y);
    // CancelPointer has no event to take a position from, so the last one is kept here.
    canvas.LastX = e.Position.x;
    canvas.LastY = e.Position.y;
    engine::Input::Push(e);
}

// Touches: the first finger down is the pointer until it lifts; other fingers are ignored.
// Answering true makes the browser drop its own handling: no scroll, no zoom, no emulated mouse.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        // The list also holds fingers that did not cause this event; they are skipped.
        if (!t.isChanged) continue;
        // If two fingers land in one event, the first in the list takes the pointer; the second
        // then finds Pressed set and a different identifier, and is dropped.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !canvas.Pressed) {
            canvas.Pressed = true;
            canvas.PointerId = t.identifier;
            PushPointer(canvas, engine::PointerEvent::Type::Down, t.targetX, t.targetY);
        } else if (canvas.Pressed && canvas.PointerId == t.identifier) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                PushPointer(canvas, engine::PointerEvent::Type::Move, t.targetX, t.targetY);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                // A cancelled touch ends like a lifted one, so the engine is not left with a Down
                // that has no Up.
                canvas.Pressed = false;
                PushPointer(canvas, engine::PointerEvent::Type::Up, t.targetX, t.targetY);
            }
        }
    }
    return EM_TRUE;
}

// The mouse on a desktop browser: the left button is the finger.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    // A mouse press is ignored while a finger holds the pointer. The id -1 marks the press as the
    // mouse's, so touch events do not move or end it.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0 && !canvas.Pressed) {
        canvas.Pressed = true;
        canvas.PointerId = -1;
        PushPointer(canvas, engine::PointerEvent::Type::Down, event->targetX, event->targetY);
    } else if (canvas.Pressed && canvas.PointerId == -1) {
        // Moves count only during a press; hovering is not reported.
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            PushPointer(canvas, engine::PointerEvent::Type::Move, event->targetX, event->targetY);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) {
            canvas.Pressed = false;
            PushPointer(canvas, engine::PointerEvent::Type::Up, event->targetX, event->targetY);
        }
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    static_cast<WebCanvas*>(data)->ReportVisibility(!event->hidden);
    return EM_FALSE;
}

} // namespace

bool WebCanvas::Open(std::string& why) {
    if (!m_gl.Open({})) {
        why = "this browser offers no WebGL 2";
        return false;
    }
    m_gl.MakeCurrent();
    const char* missing = nullptr;
    if (!gl::LoadGl(&LoadProc, &missing)) {
        why = std::string("WebGL 2 lacks ") + (missing ? missing : "?");
        return false;
    }
    const auto* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
    char unmasked[256] = {};
    bp_unmasked_renderer(unmasked, int(sizeof(unmasked)));
    m_rendererName = unmasked[0] ? unmasked : (renderer ? renderer : "?");
    m_description = std::string("WebGL 2: ") + (version ? version : "?") + ", " + m_rendererName;

    const char* canvas = m_gl.Selector().c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &OnMouse);
    // Moves and the release are heard on the whole page, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        m_visible = !visibility.hidden;
    return true;
}

void WebCanvas::FitToPage(int& width, int& height) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(m_gl.Selector().c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    m_width = std::max(1, int(std::lround(cssW * ratio)));
    m_height = std::max(1, int(std::lround(cssH * ratio)));
    m_cssWidth = cssW;
    m_cssHeight = cssH;
    m_ratio = ratio;
    width = m_width;
    height = m_height;
}

void WebCanvas::SafeArea(int& left, int& top, int& right, int& bottom) const {
    const double ratio = emscripten_get_device_pixel_ratio();
    // The indices follow the order of the list in bp_safe_area_inset. An inset of 47 CSS pixels at
    // ratio 3 gives 141; a page without the probe element gives 0.
    left = int(std::lround(bp_safe_area_inset(0) * ratio));
    top = int(std::lround(bp_safe_area_inset(1) * ratio));
    right = int(std::lround(bp_safe_area_inset(2) * ratio));
    bottom = int(std::lround(bp_safe_area_inset(3) * ratio));
}

void WebCanvas::ToPixels(double cssX, double cssY, float& px, float& py) const {
    // Before the first FitToPage the CSS size is 0, and a scale of 1 avoids the division.
    const double sx = m_cssWidth > 0 ? m_width / m_cssWidth : 1,
                 sy = m_cssHeight > 0 ? m_height / m_cssHeight : 1;
    px = float(cssX * sx);
    // CSS counts y down from the top and the engine up from the bottom. With 390 by 844 CSS pixels
    // on 1170 by 2532, the point (100, 200) becomes (300, 1932).
    py = float(m_height - cssY * sy);
}

void WebCanvas::CancelPointer() {
    if (!Pressed) return;
    // With Pressed cleared, a real release that arrives later is ignored, so the engine gets one
    // Up for the press.
    Pressed = false;
    engine::PointerEvent e;
    e.Kind = engine::PointerEvent::Type::Up;
    e.Position = {LastX, LastY};
    engine::Input::Push(e);
}

void WebCanvas::ReportVisibility(bool visible) {
    // Repeated reports of the same state stop here, so listeners hear only changes.
    if (visible == m_visible) return;
    m_visible = visible;
    // The Up is pushed before the listeners run, so no press is still held when they learn that
    // the focus is gone.
    if (!visible) CancelPointer();
    OnFocusChanged.Invoke(visible);
}

} // namespace bp::platform
