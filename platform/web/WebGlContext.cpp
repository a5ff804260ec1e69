#include "platform/web/WebGlContext.h"

#include <emscripten/html5.h>

namespace bp::platform {

namespace {

// Answering true prevents the browser's default, which would never give the context back.
EM_BOOL OnLost(int, const void*, void* data) {
    auto& context = *static_cast<WebGlContext*>(data);
    if (context.Lost) context.Lost();
    return EM_TRUE;
}

EM_BOOL OnRestored(int, const void*, void* data) {
    auto& context = *static_cast<WebGlContext*>(data);
    if (context.Restored) context.Restored();
    return EM_TRUE;
}

} // namespace

WebGlContext::~WebGlContext() {
    if (m_context > 0) emscripten_webgl_destroy_context(m_context);
}

bool WebGlContext::Open(Attributes wanted) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = wanted.Premultiplied ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = wanted.Premultiplied ? EM_TRUE : EM_FALSE;
    attributes.depth = wanted.Depth ? EM_TRUE : EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE; // the renderer picks its own samples
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    m_context = emscripten_webgl_create_context(m_selector.c_str(), &attributes);
    if (m_context <= 0) return false;
    emscripten_webgl_get_drawing_buffer_size(m_context, &m_width, &m_height);
    emscripten_set_webglcontextlost_callback(m_selector.c_str(), this, EM_FALSE, &OnLost);
    emscripten_set_webglcontextrestored_callback(m_selector.c_str(), this, EM_FALSE, &OnRestored);
    return true;
}

void WebGlContext::MakeCurrent() const {
    emscripten_webgl_make_context_current(m_context);
}

void WebGlContext::Resize(int width, int height) {
    if (width == m_width && height == m_height) return;
    emscripten_set_canvas_element_size(m_selector.c_str(), width, height);
    m_width = width;
    m_height = height;
}

} // namespace bp::platform
