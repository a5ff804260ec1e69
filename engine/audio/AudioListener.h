#pragma once
// Where the scene is heard from (a component, usually on the camera), and the global listener
// settings: the master volume, the game's sound switch, and a pause of all sound at once.

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class AudioListener : public Component, public Listed<AudioListener> {
public:
    // The first active and enabled listener, or null (then sound is heard from the origin).
    static AudioListener* Current();

    // 0..1 (clamped). At 0 nothing is heard, but sources keep playing and keep time.
    static float Volume() { return s_volume; }
    static void SetVolume(float volume);
    // Paused sound keeps its place and goes on when unpaused; sources still report playing.
    static bool Paused() { return s_paused; }
    static void SetPaused(bool paused);

private:
    friend class AudioSystem;
    static void ResetGlobals() {
        s_volume = 1;
        s_paused = false;
    }
    static inline float s_volume = 1;
    static inline bool s_paused = false;
};

} // namespace engine
