#pragma once
// Whether this frame is drawn. Most of the time a puzzle board waits for the player and nothing on
// it changes: then the render step draws nothing and the frontend presents nothing. At the render
// step the engine compares what the picture is made of (where each drawn renderer, camera and UI
// element is, and their materials, colours, sprites, texts and alphas) with the last drawn frame
// (RenderDataSystem); running particles and trails draw every frame. What the comparison cannot
// see asks for a frame here: objects and components coming, going or switched on and off, the
// order of siblings, the screen's size, and the frontends (resize, expose, a lost context).
// An object with nothing to draw (a pivot, a stage no camera shows) draws nothing as it moves.

#include <cstdint>
#include <vector>

namespace engine {

namespace detail {
struct RedrawState {
    bool requested = true; // a new World draws its first frame
    bool drawing = false;
    // What the last frame's picture was made of, and the buffer the next is recorded into.
    std::vector<uint64_t> recorded, recording;
    uint64_t drawn = 0, skipped = 0;
};
} // namespace detail

class Redraw {
public:
    // Something drawn changed: the next render step draws.
    static void Request() { s.requested = true; }
    // Asked for since the last render step (changes made after it are drawn next frame).
    static bool Requested() { return s.requested; }
    // Whether the render step of the frame under way draws (decided at that step).
    static bool ThisFrame() { return s.drawing; }
    // Render steps that drew and that did not, since the World was made.
    static uint64_t FramesDrawn() { return s.drawn; }
    static uint64_t FramesSkipped() { return s.skipped; }

private:
    friend class World;
    friend class RenderDataSystem;
    using State = detail::RedrawState;
    static inline State s;
};

} // namespace engine
