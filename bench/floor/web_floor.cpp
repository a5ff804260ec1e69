// The browser's floor: a bare Emscripten page with a WebGL 2 canvas that draws K lit boxes with
// one draw call each (?boxes=K, 122 by default; 0: one triangle) on every animation frame, sized
// as the game's canvas is (its CSS size at the device pixel ratio). The page reads
// window.floorFirstFrameAt (ms after navigation) and window.floorFrames.

#include "FloorScene.h"

#include <GLES3/gl3.h>
#include <cmath>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <vector>

namespace {

using namespace floorscene;

// clang-format off
EM_JS(int, floor_boxes, (), {
    var v = new URLSearchParams(window.location.search).get('boxes');
    return v === null ? 122 : parseInt(v, 10) || 0;
});
EM_JS(void, floor_frame, (int first), {
    if (first) window.floorFirstFrameAt = performance.now();
    window.floorFrames = (window.floorFrames || 0) + 1;
});
// clang-format on

struct Floor {
    int boxes = 122, width = 0, height = 0, columns = 1;
    GLint model = -1, color = -1, viewProjection = -1;
    GLsizei count = 0;
    long frames = 0;
};
Floor g;

EM_BOOL Frame(double, void*) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = int(std::lround(cssW * ratio)), h = int(std::lround(cssH * ratio));
    if (w != g.width || h != g.height) {
        emscripten_set_canvas_element_size("#canvas", w, h);
        g.width = w, g.height = h;
        float m[16];
        Perspective(m, 0.9f, float(w) / float(std::max(1, h)), 0.5f, 100.f);
        glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, m);
    }
    glViewport(0, 0, g.width, g.height);
    glClearColor(0.75f, 0.85f, 0.92f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float turn = float(g.frames) * 0.02f;
    for (int i = 0; i < g.boxes; ++i) {
        const float x = (float(i % g.columns) - float(g.columns - 1) / 2) * 1.1f;
        const float y =
            (std::floor(float(i) / float(g.columns)) - std::floor(float(g.boxes) / float(g.columns)) / 2) *
            1.1f;
        const float c = std::cos(turn + float(i)), s = std::sin(turn + float(i));
        const float m[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, x, y, -float(g.columns) * 1.25f, 1};
        glUniformMatrix4fv(g.model, 1, GL_FALSE, m);
        glUniform3f(g.color, 0.3f + 0.5f * float(i % 3) / 2, 0.5f, 0.8f);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_SHORT, nullptr);
    }
    if (g.boxes == 0) glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
    floor_frame(g.frames++ == 0);
    return EM_TRUE;
}

} // namespace

int main() {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.alpha = EM_FALSE;
    a.antialias = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &a);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    g.boxes = floor_boxes();

    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glLinkProgram(program);
    glUseProgram(program);
    g.model = glGetUniformLocation(program, "uModel");
    g.color = glGetUniformLocation(program, "uColor");
    g.viewProjection = glGetUniformLocation(program, "uViewProjection");

    // A unit box (24 vertices of position and normal), or one triangle facing the camera.
    std::vector<float> v;
    std::vector<unsigned short> idx;
    if (g.boxes > 0) {
        BoxMesh(v, idx);
    } else {
        v = {-0.5f, -0.5f, -2, 0, 0, 1, 0.5f, -0.5f, -2, 0, 0, 1, 0, 0.5f, -2, 0, 0, 1};
        idx = {0, 1, 2};
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(g.model, 1, GL_FALSE, m);
        glUniform3f(g.color, 1, 0.5f, 0.2f);
    }
    g.count = GLsizei(idx.size());
    g.columns = std::max(1, int(std::ceil(std::sqrt(double(std::max(1, g.boxes)) * 360.0 / 780.0))));
    UploadMesh(v, idx);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    emscripten_request_animation_frame_loop(&Frame, nullptr);
    return 0;
}
