#pragma once
// Keeps audio sources and the backend's voices in step: the backend's clock moves at the start
// of a frame, and after the frame's game code the sources' settings and the listener reach the
// backend and finished one-shots are released. Starts with the null backend; a platform with a
// sound device swaps in its own at start-up.

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

#include <memory>

namespace engine {

class AudioSystem : public System {
public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The system of the running World, or null.
    static AudioSystem* Current();

    AudioBackend& Backend() { return *m_backend; }
    // Sounds that were playing stop: their voices lived in the old backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    void BeginFrame(Scene& scene) override;
    void EndFrame(Scene& scene) override;

private:
    std::unique_ptr<AudioBackend> m_backend;
};

} // namespace engine
