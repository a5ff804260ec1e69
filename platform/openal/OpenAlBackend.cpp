/*
 * Turns the engine's voice calls into calls on OpenAL sources. CreateVoice hands out an id and the
 * later calls look it up through Get, so an unknown id is ignored or answered with false or 0.
 * SetClip must come before Play, as it attaches the buffer that the device keeps for the clip.
 * Paused marks a voice's own pause and HeldByMaster the master pause; Play, SetPaused and
 * SetMasterPaused keep the two apart, so that ending one pause does not undo the other.
 */
#include "platform/openal/OpenAlBackend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <AL/al.h>
#include <algorithm>

namespace bp::platform {

OpenAlBackend::OpenAlBackend(OpenAlDevice& device) : m_device(device) {}

OpenAlBackend::~OpenAlBackend() {
    for (auto& [id, v] : m_voices)
        if (v.Source) {
            alSourceStop(v.Source);
            // OpenAL refuses to delete a buffer that a source still holds, so the source lets go
            // of it and the device can free it later.
            alSourcei(v.Source, AL_BUFFER, 0);
            alDeleteSources(1, &v.Source);
        }
}

OpenAlBackend::Voice* OpenAlBackend::Get(engine::VoiceId voice) {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

const OpenAlBackend::Voice* OpenAlBackend::Get(engine::VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

int OpenAlBackend::State(const Voice& v) const {
    // A voice without a source counts as stopped, and so does one whose query fails, because the
    // state is preset below.
    if (!v.Source) return AL_STOPPED;
    ALint state = AL_STOPPED;
    alGetSourcei(v.Source, AL_SOURCE_STATE, &state);
    return state;
}

engine::VoiceId OpenAlBackend::CreateVoice() {
    Voice v;
    // Clears any older error, so that the check below sees only what alGenSources did.
    alGetError();
    alGenSources(1, &v.Source);
    if (alGetError() != AL_NO_ERROR) v.Source = 0; // out of sources: silent, never an error
    if (v.Source) {
        alSourcei(v.Source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.Source, AL_POSITION, 0, 0, 0);
    }
    // A voice without a source gets an id too, so the caller has no failure to handle.
    engine::VoiceId id = m_next++;
    m_voices.emplace(id, std::move(v));
    return id;
}

void OpenAlBackend::DestroyVoice(engine::VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    if (unsigned s = it->second.Source) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
    }
    m_voices.erase(it);
}

void OpenAlBackend::SetClip(engine::VoiceId voice, std::shared_ptr<const engine::AudioClip> clip) {
    Voice* v = Get(voice);
    if (!v) return;
    if (v->Source) {
        // OpenAL rejects a new buffer on a playing or paused source, so the stop comes first. A
        // null clip gives buffer 0, which detaches the old one.
        alSourceStop(v->Source);
        alSourcei(v->Source, AL_BUFFER, ALint(m_device.BufferFor(clip)));
    }
    // Sharing ownership keeps the device's weak reference from expiring, so Sweep leaves the
    // buffer in the cache while the voice has the clip.
    v->Clip = std::move(clip);
    v->Paused = v->HeldByMaster = false;
}

void OpenAlBackend::Play(engine::VoiceId voice, double offsetSeconds) {
    Voice* v = Get(voice);
    if (!v || !v->Source || !v->Clip) return;
    // A paused source would resume where it was; stopping and rewinding makes it start over.
    alSourceStop(v->Source);
    alSourceRewind(v->Source);
    alSourcePlay(v->Source);
    if (offsetSeconds > 0) alSourcef(v->Source, AL_SEC_OFFSET, float(offsetSeconds));
    v->Paused = false;
    v->HeldByMaster = false;
    // A sound started during the master pause is parked at its start position and runs when
    // SetMasterPaused(false) finds the flag.
    if (m_masterPaused) {
        alSourcePause(v->Source);
        v->HeldByMaster = true;
    }
}

void OpenAlBackend::Stop(engine::VoiceId voice) {
    Voice* v = Get(voice);
    if (!v) return;
    if (v->Source) alSourceStop(v->Source);
    v->Paused = v->HeldByMaster = false;
}

void OpenAlBackend::SetPaused(engine::VoiceId voice, bool paused) {
    Voice* v = Get(voice);
    if (!v || !v->Source || v->Paused == paused) return;
    int state = State(*v);
    if (paused) {
        if (state == AL_PLAYING) alSourcePause(v->Source);
        // Only a sound in progress can be paused; a stopped one stays unpaused. If the master
        // pause already holds it, the voice's own pause takes over, so lifting the master pause
        // will not start it.
        v->Paused = state == AL_PLAYING || (state == AL_PAUSED && v->HeldByMaster);
        v->HeldByMaster = false;
    } else {
        v->Paused = false;
        if (state != AL_PAUSED) return;
        // Under the master pause the sound may not start yet: it goes back to being held and
        // resumes with the rest.
        if (m_masterPaused)
            v->HeldByMaster = true;
        else
            alSourcePlay(v->Source);
    }
}

void OpenAlBackend::SetVolume(engine::VoiceId voice, float gain) {
    // OpenAL rejects a negative gain, so it becomes silence; gains above 1 are passed on.
    if (Voice* v = Get(voice); v && v->Source) alSourcef(v->Source, AL_GAIN, std::max(0.f, gain));
}

void OpenAlBackend::SetPitch(engine::VoiceId voice, float pitch) {
    // OpenAL takes only positive pitches; the engine's reverse play is not supported here.
    if (Voice* v = Get(voice); v && v->Source) alSourcef(v->Source, AL_PITCH, std::max(0.01f, pitch));
}

void OpenAlBackend::SetLoop(engine::VoiceId voice, bool loop) {
    if (Voice* v = Get(voice); v && v->Source) alSourcei(v->Source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::SetPosition(engine::VoiceId voice, const engine::Vector3& position, bool spatial) {
    Voice* v = Get(voice);
    if (!v || !v->Source) return;
    // A sound that is not spatial is placed relative to the listener at zero distance, so it stays
    // centred wherever the listener goes.
    alSourcei(v->Source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    // The engine's world is left-handed, OpenAL's right-handed: z turns round.
    if (spatial)
        alSource3f(v->Source, AL_POSITION, position.x, position.y, -position.z);
    else
        alSource3f(v->Source, AL_POSITION, 0, 0, 0);
}

bool OpenAlBackend::IsPlaying(engine::VoiceId voice) const {
    const Voice* v = Get(voice);
    if (!v || !v->Source || v->Paused) return false;
    int state = State(*v);
    // A sound held by the master pause still counts as playing, so a caller waiting for its end
    // does not take the pause for it.
    return state == AL_PLAYING || (state == AL_PAUSED && v->HeldByMaster);
}

bool OpenAlBackend::IsPaused(engine::VoiceId voice) const {
    const Voice* v = Get(voice);
    return v && v->Paused;
}

double OpenAlBackend::Time(engine::VoiceId voice) const {
    const Voice* v = Get(voice);
    if (!v || !v->Source) return 0;
    int state = State(*v);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0;
    ALfloat seconds = 0;
    alGetSourcef(v->Source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::SetMasterVolume(float volume) {
    alListenerf(AL_GAIN, std::clamp(volume, 0.f, 1.f));
}

void OpenAlBackend::SetMasterPaused(bool paused) {
    if (paused == m_masterPaused) return;
    m_masterPaused = paused;
    for (auto& [id, v] : m_voices) {
        // Voices paused on their own are passed over both ways, so they stay paused after the
        // master pause ends.
        if (!v.Source || v.Paused) continue;
        if (paused && State(v) == AL_PLAYING) {
            alSourcePause(v.Source);
            v.HeldByMaster = true;
        } else if (!paused && v.HeldByMaster) {
            alSourcePlay(v.Source);
            v.HeldByMaster = false;
        }
    }
}

void OpenAlBackend::SetListener(const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::Vector3 forward = rotation * engine::Vector3::Forward();
    engine::Vector3 up = rotation * engine::Vector3::Up();
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // Both directions get the same z flip as positions: a forward of (0, 0, 1) becomes (0, 0, -1),
    // the way an OpenAL listener faces by default.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

// The sweep runs on every 300th call, about every five seconds at 60 calls a second.
void OpenAlBackend::Update(float) {
    // Device playback runs in real time; only the buffer cache needs an occasional sweep.
    if (++m_framesToSweep >= 300) {
        m_framesToSweep = 0;
        m_device.Sweep();
    }
}

void UseOpenAl(engine::World& world, OpenAlDevice& device) {
    if (!device.IsOpen()) return;
    if (auto* audio = world.GetSystem<engine::AudioSystem>())
        audio->SetBackend(std::make_unique<OpenAlBackend>(device));
}

} // namespace bp::platform
