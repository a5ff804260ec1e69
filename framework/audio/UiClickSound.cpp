#include "framework/audio/UiClickSound.h"

#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"

namespace bp {

void UiClickSound::OnEnable() {
    m_listener = engine::Button::AnyClick().AddListener([this] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(ClipName, Volume);
    });
}

void UiClickSound::Unsubscribe() {
    engine::Button::AnyClick().RemoveListener(m_listener);
    m_listener = 0;
}

} // namespace bp
