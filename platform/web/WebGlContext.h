#pragma once
// A WebGL 2 context on one <canvas> of the page: made with the attributes its picture needs,
// made current before its renderer draws, its drawing buffer sized in pixels (the page's style
// gives the canvas its place, and the browser stretches the buffer over it), and its loss and
// return told (the browser is asked to keep it restorable).

#include <functional>
#include <string>

namespace bp::platform {

class WebGlContext {
public:
    struct Attributes {
        // See-through, its colours multiplied by their alpha (a picture laid over another canvas);
        // else opaque.
        bool Premultiplied = false;
        bool Depth = true;
    };

    explicit WebGlContext(std::string selector) : m_selector(std::move(selector)) {}
    ~WebGlContext();
    WebGlContext(const WebGlContext&) = delete;
    WebGlContext& operator=(const WebGlContext&) = delete;

    // False when the browser offers no WebGL 2 on the canvas.
    bool Open(Attributes attributes);
    bool IsOpen() const { return m_context > 0; }
    void MakeCurrent() const;
    const std::string& Selector() const { return m_selector; }
    // The drawing buffer's size in pixels; a new size clears it.
    void Resize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Called when the browser takes the context away (no GL call does anything until it is back)
    // and when it gives it back, empty.
    std::function<void()> Lost, Restored;

private:
    std::string m_selector;
    int m_context = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int m_width = 0, m_height = 0;
};

} // namespace bp::platform
