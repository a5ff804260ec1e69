#pragma once
// The watch-video button of a reward offer (the coin and the parking offers): glow and
// interactable when a video for the offer's placement is ready, the waiting indicator otherwise;
// each changed only when it differs. Set when the offer opens and checked again every half second.

#include "engine/engine_fwd.h"

namespace bp {

class RewardVideoButton {
public:
    // Sets the button's state now; the half-second checks count from here.
    void Refresh(int placement, engine::Button* get, engine::GameObject* shine, engine::GameObject* loading);
    // Sets it again once more than half a second has passed since the last time.
    void Poll(int placement, engine::Button* get, engine::GameObject* shine, engine::GameObject* loading);

private:
    float m_lastCheckTime = 0;
};

} // namespace bp
