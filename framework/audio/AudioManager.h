#pragma once
// Plays short sound effects by clip name from a small pool of audio sources. Clips are found in
// the list the scene gives, else loaded once from the resources under `clipResourcePath`. The
// pool grows when every source is busy and, once it holds more than `emptySourceCount` sources,
// lets all idle ones go. Muting is the listener volume's business, not the manager's.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"
#include "framework/core/SceneSingleton.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bp {

class AudioManager : public SceneSingleton<AudioManager> {
public:
    using ClipRef = std::shared_ptr<const engine::AudioClip>;

    // Scene values.
    std::vector<ClipRef> audioClips;
    std::string clipResourcePath = "AudioClip";
    int emptySourceCount = 3;

    void PlaySound(std::string_view clipName, float volume);
    void PlaySound(std::string_view clipName, const engine::Vector3& pos, float volume);
    void PlaySound(const ClipRef& clip, const engine::Vector3& pos, float volume);
    // The playing source, which the caller stops; null when the clip is not found.
    engine::AudioSource* PlaySoundLoop(std::string_view clipName, float volume);
    engine::AudioSource* PlaySoundLoop(std::string_view clipName, const engine::Vector3& pos, float volume);

    ClipRef GetClipByName(std::string_view clipName);

    // The pool, in order: an enabled source is busy, a disabled one idle.
    const std::vector<engine::Ref<engine::AudioSource>>& Pool() const { return audioSourceList; }

    struct Played {
        std::string Clip;
        float Volume;
    };
    // Every sound asked for since the last TakePlayed (for tests and the scenario runner).
    std::vector<Played> TakePlayed();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    engine::AudioSource* PlaySource(const ClipRef& clip, bool loop, const engine::Vector3& pos, float volume);
    engine::AudioSource* GetOneEmptySource();
    engine::Routine DisableSource(engine::Ref<engine::AudioSource> source);
    void DestroyEmptySource();
    engine::AudioSource* NewSource();
    void Record(std::string_view clipName, float volume);

    engine::Ref<engine::AudioSource> baseSource;
    std::vector<engine::Ref<engine::AudioSource>> audioSourceList;
    std::map<std::string, ClipRef, std::less<>> audioClipDic;
    std::vector<Played> m_played;
};

} // namespace bp
