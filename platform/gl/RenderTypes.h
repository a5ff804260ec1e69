#pragma once
// What the renderer draws into and what it counts while drawing.

#include "platform/gl/GlApi.h"

namespace bp::platform::gl {

struct RenderTarget {
    GLuint Framebuffer = 0; // 0: the window
    int Width = 0, Height = 0;
};

struct RenderStats {
    bool Drawn = false; // anything drawn into the target (else it keeps the picture it had)
    int DrawCalls = 0;
    int Triangles = 0;
    int Cameras = 0;
    int Glyphs = 0;
    int Uploads = 0;               // vertex streams sent to the GPU
    int InterfaceDraws = 0;        // of DrawCalls, the canvases' (into the target or their layer)
    bool InterfaceLayered = false; // the canvases went on screen from their layer
    int LayerPixels = 0;           // of the target, those the layer was laid over
    int Bakes = 0;                 // batches of still copies baked this frame
    int BakedDraws = 0;            // of DrawCalls, those drawn from a bake
};

} // namespace bp::platform::gl
