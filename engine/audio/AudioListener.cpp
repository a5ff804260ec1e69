/*
 * Finds the listener in use and sets the global volume and pause, which are kept in statics and
 * passed on to the backend only while there is an audio system.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/math/Vector.h"

#include <algorithm>

namespace engine {

AudioListener* AudioListener::Current() {
    for (AudioListener* l : All())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

void AudioListener::SetVolume(float volume) {
    s_volume = math::Clamp01(volume);
    if (AudioSystem* system = AudioSystem::Current()) system->Backend().SetMasterVolume(s_volume);
}

void AudioListener::SetPaused(bool paused) {
    s_paused = paused;
    if (AudioSystem* system = AudioSystem::Current()) system->Backend().SetMasterPaused(s_paused);
}

} // namespace engine
