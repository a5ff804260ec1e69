#include "framework/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace bp {

void AudioManager::Awake() {
    // A later manager replaces the earlier one.
    s_instance = this;
    m_source = GetGameObject()->AddComponent<engine::AudioSource>();
    m_source->PlayOnAwake = false;
}

void AudioManager::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void AudioManager::PlaySound(std::string_view clipName, float volume) {
    m_played.push_back({std::string(clipName), volume});
    auto clip = engine::Resources::Load<engine::AudioClip>("AudioClip/" + std::string(clipName));
    if (clip && m_source) m_source->PlayOneShot(clip, volume);
}

std::vector<AudioManager::Played> AudioManager::TakePlayed() {
    std::vector<Played> out;
    out.swap(m_played);
    return out;
}

} // namespace bp
