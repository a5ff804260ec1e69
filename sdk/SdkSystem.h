#pragma once
// The SDK stand-ins' part in the frame: at its start, loads and the shown ad advance by the
// frame's unscaled time (ads run while the game is paused under them), then the work handed to
// the main thread runs.

#include "engine/core/System.h"

namespace sdk {

class SdkSystem : public engine::System {
public:
    void BeginFrame(engine::Scene& scene) override;
    // Work handed over during the frame (a player's close of an ad) runs before the next frame.
    void EndFrame(engine::Scene& scene) override;
};

// Every stand-in back to a fresh app run: house ads, the three networks, analytics, the queue.
void ResetAll();

} // namespace sdk
