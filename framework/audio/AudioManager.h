#pragma once
// Plays short sound effects by clip name, loaded from the resources at "AudioClip/<name>". This
// first form plays each as a one-shot on one source and remembers what was asked to play (tests
// and the scenario runner read it); the pooled player of audio sources replaces its body.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace bp {

class AudioManager : public engine::Component {
public:
    static AudioManager* Instance() { return s_instance.Get(); }

    void PlaySound(std::string_view clipName, float volume);

    struct Played {
        std::string Clip;
        float Volume;
    };
    // Every sound asked for since the last TakePlayed.
    std::vector<Played> TakePlayed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<AudioManager> s_instance;
    engine::Ref<engine::AudioSource> m_source;
    std::vector<Played> m_played;
};

} // namespace bp
