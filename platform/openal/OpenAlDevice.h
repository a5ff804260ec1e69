#pragma once
// The sound device through OpenAL (OpenAL Soft on the desktop, the browser's audio in the web
// build): opens the default device once per process and keeps one AL buffer per clip, shared by
// the backends of successive Worlds.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
}

namespace bp::platform {

class OpenAlDevice {
public:
    OpenAlDevice() = default;
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // False when no device opens (a machine without a sound card); `why` says what failed.
    bool Open(std::string& why);
    bool IsOpen() const { return m_context != nullptr; }
    std::string DeviceName() const;

    // The AL buffer holding the clip's samples (uploaded again when they change); 0 on failure.
    unsigned BufferFor(const std::shared_ptr<const engine::AudioClip>& clip);
    // Frees buffers of clips that no longer exist and that no source still plays.
    void Sweep();

private:
    struct Buffer {
        std::weak_ptr<const engine::AudioClip> Clip;
        unsigned Id = 0;
        uint64_t Version = 0;
    };
    void* m_device = nullptr;  // ALCdevice
    void* m_context = nullptr; // ALCcontext
    std::unordered_map<const engine::AudioClip*, Buffer> m_buffers;
    std::vector<unsigned> m_retired;
};

} // namespace bp::platform
