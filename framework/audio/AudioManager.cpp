#include "framework/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace bp {

void AudioManager::Awake() {
    engine::Log::Info("[AudioManager] Awake");
    // A later manager replaces the earlier one.
    TakeInstance();
}

void AudioManager::Start() {
    Init();
}

void AudioManager::OnDestroy() {
    if (baseSource) engine::Destroy(baseSource->GetGameObject());
    ReleaseInstance();
}

void AudioManager::Init() {
    engine::GameObject* obj = GetGameObject()->GetScene()->CreateObject("BaseAudioSource", GetTransform());
    baseSource = obj->AddComponent<engine::AudioSource>();
    baseSource->PlayOnAwake = true;
    baseSource->Loop = false;
    // With two clips of the same name, emplace keeps the first.
    for (const ClipRef& clip : audioClips)
        if (clip) audioClipDic.emplace(clip->Name, clip);
}

// Looks among the loaded clips first, then under clipResourcePath. A failure is not remembered, so
// the next request for that name tries the load again.
AudioManager::ClipRef AudioManager::GetClipByName(std::string_view clipName) {
    if (auto it = audioClipDic.find(clipName); it != audioClipDic.end()) return it->second;
    std::string name(clipName);
    engine::Log::Info("<color=blue> 未序列化该音效 </color>" + name);
    if (clipResourcePath.empty()) {
        engine::Log::Info("<color=blue> Resources路径为空 </color>" + name);
        return nullptr;
    }
    if (auto clip = engine::Resources::Load<engine::AudioClip>(clipResourcePath + "/" + name)) {
        // Stored under the requested name, so the next lookup finds it whatever the clip's own
        // Name is.
        audioClipDic.emplace(name, clip);
        return clip;
    }
    engine::Log::Info("<color=red> Resources加载失败 </color>" + name);
    return nullptr;
}

void AudioManager::PlaySound(std::string_view clipName, float volume) {
    PlaySound(clipName, engine::Vector3{}, volume);
}

void AudioManager::PlaySound(std::string_view clipName, const engine::Vector3& pos, float volume) {
    // Recorded before the lookup, so a request for a missing clip is listed too. The overload that
    // takes a clip records nothing.
    Record(clipName, volume);
    PlaySound(GetClipByName(clipName), pos, volume);
}

void AudioManager::PlaySound(const ClipRef& clip, const engine::Vector3& pos, float volume) {
    if (!clip) return;
    engine::AudioSource* source = PlaySource(clip, false, pos, volume);
    if (source) StartRoutine(DisableSource(source));
}

engine::AudioSource* AudioManager::PlaySoundLoop(std::string_view clipName, float volume) {
    return PlaySoundLoop(clipName, engine::Vector3{}, volume);
}

engine::AudioSource* AudioManager::PlaySoundLoop(std::string_view clipName, const engine::Vector3& pos,
                                                 float volume) {
    Record(clipName, volume);
    ClipRef clip = GetClipByName(clipName);
    if (!clip) return nullptr;
    engine::AudioSource* source = PlaySource(clip, true, pos, volume);
    // A looping source keeps this routine waiting until it stops playing; only then does it return
    // to the pool.
    if (source) StartRoutine(DisableSource(source));
    return source;
}

engine::AudioSource* AudioManager::PlaySource(const ClipRef& clip, bool loop, const engine::Vector3& pos,
                                              float volume) {
    engine::AudioSource* source = GetOneEmptySource();
    if (!source) return nullptr;
    // A reused source still carries its last sound's settings, so position, loop, clip and volume
    // are all set before Play().
    source->GetTransform()->SetPosition(pos);
    source->Loop = loop;
    source->SetClip(clip);
    source->Volume = volume;
    source->Play();
    return source;
}

engine::AudioSource* AudioManager::GetOneEmptySource() {
    for (const auto& pooled : audioSourceList) {
        if (pooled && !pooled->Enabled()) {
            // Enabling claims the source at once, so a second sound in the same frame gets another
            // one.
            pooled->SetEnabled(true);
            return pooled.Get();
        }
    }
    engine::AudioSource* source = NewSource();
    if (source) audioSourceList.emplace_back(source);
    return source;
}

// A copy of the base source under the manager: the same settings, its own object.
engine::AudioSource* AudioManager::NewSource() {
    if (!baseSource) return nullptr; // not initialised yet: the first frame has not run
    engine::GameObject* obj =
        GetGameObject()->GetScene()->CreateObject(baseSource->GetGameObject()->Name, GetTransform());
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->PlayOnAwake = baseSource->PlayOnAwake;
    source->Loop = baseSource->Loop;
    source->Spatial = baseSource->Spatial;
    return source;
}

// Takes a Ref rather than a raw pointer because the source may be destroyed between frames; it is
// tested again after each wait.
engine::Routine AudioManager::DisableSource(engine::Ref<engine::AudioSource> source) {
    while (source && source->IsPlaying())
        co_await engine::EndOfFrame();
    if (!source) co_return;
    source->SetEnabled(false);
    DestroyEmptySource();
}

void AudioManager::DestroyEmptySource() {
    // The limit counts all pooled entries, busy ones included, and a negative setting acts as 0.
    // Above it, every disabled source goes: with a limit of 3 and five sources of which four are
    // idle, one remains.
    if (audioSourceList.size() <= static_cast<size_t>(std::max(0, emptySourceCount))) return;
    std::erase_if(audioSourceList, [](const engine::Ref<engine::AudioSource>& source) {
        // Drops entries whose source was destroyed elsewhere.
        if (!source) return true;
        if (source->Enabled()) return false;
        engine::Destroy(source->GetGameObject());
        return true;
    });
}

void AudioManager::Record(std::string_view clipName, float volume) {
    m_played.push_back({std::string(clipName), volume});
}

std::vector<AudioManager::Played> AudioManager::TakePlayed() {
    std::vector<Played> out;
    // Swapping with an empty list hands over the records and clears them in one step, so each
    // request is reported once.
    out.swap(m_played);
    return out;
}

} // namespace bp
