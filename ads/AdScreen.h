#pragma once
// Where the house ads appear: a canvas above everything with a slim banner strip at the bottom
// edge and a full-screen overlay for interstitials and rewarded videos. The overlay says that it
// is an ad, counts down, and offers its close button once the ad can be closed; it takes every
// touch while it is up (the game under it is paused). While advertising is switched off
// remotely, no banner is drawn.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Scene;
class GameObject;
class Label;
class Button;
} // namespace engine

namespace bp {

class AdScreen : public engine::Component {
public:
    // Builds the ad canvas with its strip and overlay.
    static AdScreen* Build(engine::Scene& scene);
    // How much of the screen's bottom edge the banner strip takes now, in canvas units of a
    // 720 x 1280 reference (0 without a banner): what the game's own bottom band keeps clear of.
    static float BannerHeightShown();

    engine::Ref<engine::GameObject> Banner, Overlay;
    engine::Ref<engine::Label> BannerText, Title, Countdown, CloseText;
    engine::Ref<engine::Button> CloseButton;

protected:
    void LateUpdate() override;
};

} // namespace bp
