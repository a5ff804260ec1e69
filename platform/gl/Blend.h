#pragma once
// How a draw mixes with what is already in the framebuffer, and the one GL blend state every pass
// shares, so a pass that leaves blending on does not surprise the next.

#include "platform/gl/GlApi.h"

#include <optional>

namespace bp::platform::gl {

enum class BlendMode {
    Off,      // the draw replaces the picture
    Alpha,    // see-through by the source's alpha
    Additive, // light added to the picture
    // Colours already multiplied by their alpha, over a picture of its own that starts clear:
    // its alpha builds up as coverage, so it can be laid over another picture later.
    Premultiplied,
};

class BlendState {
public:
    // Changes the GL state only when the mode differs from the last one set.
    void Set(BlendMode mode);
    // The GL state is unknown (a new frame, another user of the context): the next Set applies.
    void Forget() { m_current.reset(); }

private:
    std::optional<BlendMode> m_current;
};

} // namespace bp::platform::gl
