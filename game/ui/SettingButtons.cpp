/*
 * Puts the player's sound and vibration settings into effect and shows them as button pictures.
 * The player record holds the state; each update method reads it afresh, so a panel that is
 * enabled again shows the current setting.
 */
#include "game/ui/SettingButtons.h"

#include "engine/audio/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progress/Game.h"

namespace bp {

namespace {
void ShowSprite(engine::Image* img, const std::shared_ptr<const engine::Sprite>& sprite) {
    if (img) img->SetSprite(sprite);
}
} // namespace

void SoundButton::Start() {
    UpdateSoundButton();
    // Registered here and not in OnEnable, where a repeated enabling would add a second listener
    // and one click would toggle twice.
    if (auto* button = GetComponent<engine::Button>()) button->OnClick.AddListener([this] { ToggleSound(); });
}

void SoundButton::UpdateSoundButton() {
    bool on = Game::User().SoundEnable.Value();
    engine::AudioListener::SetVolume(on ? 1.f : 0.f);
    ShowSprite(img.Get(), on ? onSprite : offSprite);
}

void SoundButton::ToggleSound() {
    float volume = engine::AudioListener::Volume();
    // The toggle goes by the actual volume; one between the ends, such as 0.5, changes no setting,
    // and UpdateSoundButton then sets it to 0 or 1 from the record.
    if (volume == 0.f) {
        engine::AudioListener::SetVolume(1);
        Game::User().SoundEnable.SetValue(true);
    } else if (volume == 1.f) {
        engine::AudioListener::SetVolume(0);
        Game::User().SoundEnable.SetValue(false);
    }
    UpdateSoundButton();
}

void VibratorButton::Start() {
    UpdateVibratorButton();
    if (auto* button = GetComponent<engine::Button>())
        button->OnClick.AddListener([this] { ToggleVibrator(); });
}

void VibratorButton::UpdateVibratorButton() {
    ShowSprite(img.Get(), Game::User().VibratorEnable.Value() ? onSprite : offSprite);
}

void VibratorButton::ToggleVibrator() {
    BoolAttrValue& enabled = Game::User().VibratorEnable;
    enabled.SetValue(!enabled.Value());
    UpdateVibratorButton();
}

} // namespace bp
