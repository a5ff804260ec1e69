/*
 * Drives one backend that is never null and sends it the sources' settings and the listener's pose
 * once a frame. Voice ids mean something only to the backend that issued them, so SetBackend makes
 * the sources drop theirs before the old backend is destroyed. The last system constructed is the
 * current one.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioBackend>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {
    if (!m_backend) m_backend = std::make_unique<NullAudioBackend>();
    // A new World starts with sound on, whatever an earlier one left behind.
    AudioListener::ResetGlobals();
    m_backend->SetMasterVolume(AudioListener::Volume());
    m_backend->SetMasterPaused(AudioListener::Paused());
    g_current = this;
}

AudioSystem::~AudioSystem() {
    // A system that a newer one has displaced leaves the sources alone, since their voices may
    // live in the newer backend.
    if (g_current == this) {
        for (AudioSource* source : AudioSource::All())
            source->DropVoices();
        g_current = nullptr;
    }
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // Must come before the assignment below, which destroys the old backend.
    for (AudioSource* source : AudioSource::All())
        source->DropVoices();
    m_backend = std::move(backend);
    // The master settings live in AudioListener, so a fresh backend has to be told them.
    m_backend->SetMasterVolume(AudioListener::Volume());
    m_backend->SetMasterPaused(AudioListener::Paused());
}

void AudioSystem::BeginFrame(Scene&) {
    m_backend->Update(Time::UnscaledDeltaTime());
}

void AudioSystem::EndFrame(Scene& scene) {
    // Sync calls no game code, so the registry cannot change while it is walked.
    for (AudioSource* source : AudioSource::All(&scene))
        source->SyncVoices();
    if (const AudioListener* listener = AudioListener::Current()) {
        const Transform* t = listener->GetTransform();
        m_backend->SetListener(t->Position(), t->Rotation());
    } else {
        m_backend->SetListener({}, Quaternion::Identity());
    }
}

} // namespace engine
