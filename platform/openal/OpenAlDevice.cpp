/*
 * Owns the OpenAL device and context and a cache of sample buffers, one entry for each clip
 * address. Open must succeed before BufferFor gives anything but 0. BufferFor converts a clip's
 * samples on first use or after a change and moves the replaced buffer to m_retired; Sweep later
 * deletes the retired buffers and those of vanished clips, once no source holds them.
 */
#include "platform/openal/OpenAlDevice.h"

#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace bp::platform {

// The order matters: buffers are deleted while their context is current, and a context must be
// released before it is destroyed and its device closed.
OpenAlDevice::~OpenAlDevice() {
    if (m_context) {
        for (auto& [key, b] : m_buffers)
            if (b.Id) alDeleteBuffers(1, &b.Id);
        for (unsigned id : m_retired)
            alDeleteBuffers(1, &id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(m_context));
    }
    if (m_device) alcCloseDevice(static_cast<ALCdevice*>(m_device));
}

bool OpenAlDevice::Open(std::string& why) {
    // The members are set only after full success, so a failed call leaves the device closed and
    // can be repeated, while a second call after success changes nothing.
    if (m_context) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "no audio device could be opened";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        why = "the audio device gave no context";
        return false;
    }
    m_device = device;
    m_context = context;
    // The game's sounds are heard at the listener; no fall-off with distance.
    alDistanceModel(AL_NONE);
    return true;
}

std::string OpenAlDevice::DeviceName() const {
    if (!m_device) return {};
    const ALCchar* name = alcGetString(static_cast<ALCdevice*>(m_device), ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

unsigned OpenAlDevice::BufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!m_context || !clip || clip->Frames() == 0 || clip->Channels() < 1 || clip->Channels() > 2) return 0;
    Buffer& b = m_buffers[clip.get()];
    // The map's key is a bare address, which a new clip may reuse after the old one is gone.
    // Comparing owners both ways tells them apart; a fresh entry has no owner and so differs too.
    bool same = !b.Clip.owner_before(clip) && !clip.owner_before(b.Clip);
    if (!same) {
        b.Clip = clip;
        b.Version = 0;
    }
    if (b.Version == clip->Version() && b.Id) return b.Id;
    // Samples that changed go to a new buffer: the old one may still be playing somewhere.
    if (b.Id) m_retired.push_back(b.Id);
    alGenBuffers(1, &b.Id);
    // 16-bit PCM: every OpenAL implementation takes it.
    const auto& samples = clip->Samples();
    // A frame has one sample per channel: 1000 stereo frames make 2000 samples, or 4000 bytes.
    size_t count = clip->Frames() * size_t(clip->Channels());
    std::vector<int16_t> pcm(count);
    // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 becomes 32767, 0.5
    // becomes 16384 and -1 becomes -32767.
    for (size_t i = 0; i < count; ++i)
        pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    alBufferData(b.Id, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(int16_t)), clip->SampleRate());
    b.Version = clip->Version();
    return b.Id;
}

void OpenAlDevice::Sweep() {
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        alGetError();
        alDeleteBuffers(1, &*it);
        // A failed delete means that a source still holds the buffer, so its id stays in the list
        // for the next sweep.
        it = alGetError() == AL_NO_ERROR ? m_retired.erase(it) : std::next(it);
    }
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.Clip.expired()) {
            // A buffer still attached to a source cannot be deleted; it goes on a later sweep.
            alGetError();
            alDeleteBuffers(1, &it->second.Id);
            if (alGetError() == AL_NO_ERROR) {
                // erase already gives the next entry, so the increment below must be skipped.
                it = m_buffers.erase(it);
                continue;
            }
        }
        ++it;
    }
}

} // namespace bp::platform
