#pragma once
// The two switches of the settings panels, each on a button whose picture shows its state:
// SoundButton sets the master volume (on or off) and VibratorButton the haptics, both stored
// in the player record.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace bp {

class SoundButton : public engine::Component {
public:
    engine::Ref<engine::Image> img;
    std::shared_ptr<const engine::Sprite> onSprite, offSprite;

    void UpdateSoundButton();
    void ToggleSound();

protected:
    void Start() override;
    void OnEnable() override { UpdateSoundButton(); }
};

class VibratorButton : public engine::Component {
public:
    engine::Ref<engine::Image> img;
    std::shared_ptr<const engine::Sprite> onSprite, offSprite;

    void UpdateVibratorButton();
    void ToggleVibrator();

protected:
    void Start() override;
    void OnEnable() override { UpdateVibratorButton(); }
};

} // namespace bp
