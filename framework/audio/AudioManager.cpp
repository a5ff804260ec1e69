#include "framework/audio/AudioManager.h"

#include "engine/core/GameObject.h"

namespace bp {

void AudioManager::Awake() {
    // A later manager replaces the earlier one.
    s_instance = this;
}

void AudioManager::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void AudioManager::PlaySound(std::string_view clipName, float volume) {
    m_played.push_back({std::string(clipName), volume});
}

std::vector<AudioManager::Played> AudioManager::TakePlayed() {
    std::vector<Played> out;
    out.swap(m_played);
    return out;
}

} // namespace bp
