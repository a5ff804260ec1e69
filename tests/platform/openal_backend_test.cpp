// The OpenAL backend on OpenAL Soft's null device (no sound card needed): voices play, pause and
// stop as the engine's audio sources expect, the master pause holds them without losing their
// place, and clips become AL buffers once.
#include "engine/audio/AudioClip.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/openal/OpenAlDevice.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace bp::platform {
namespace {

// Before any OpenAL call of this process: the null device, never the speakers.
const bool kNullDevice = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

std::shared_ptr<engine::AudioClip> Tone(float seconds) {
    std::vector<float> s(size_t(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.3f * float((i / 50) % 2 ? 1 : -1);
    return engine::AudioClip::Create("tone", 1, 22050, std::move(s));
}

class OpenAlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNullDevice);
        std::string why;
        if (!m_device.Open(why)) GTEST_SKIP() << "OpenAL's null device did not open: " << why;
    }
    OpenAlDevice m_device;
};

TEST_F(OpenAlBackendTest, VoicesPlayPauseAndStop) {
    OpenAlBackend backend(m_device);
    engine::VoiceId v = backend.CreateVoice();
    ASSERT_NE(v, 0u);
    EXPECT_FALSE(backend.IsPlaying(v));
    backend.Play(v); // no clip yet: nothing to play
    EXPECT_FALSE(backend.IsPlaying(v));

    backend.SetClip(v, Tone(30));
    backend.Play(v);
    EXPECT_TRUE(backend.IsPlaying(v));
    backend.SetPaused(v, true);
    EXPECT_FALSE(backend.IsPlaying(v));
    EXPECT_TRUE(backend.IsPaused(v));
    backend.SetPaused(v, false);
    EXPECT_TRUE(backend.IsPlaying(v));
    EXPECT_FALSE(backend.IsPaused(v));
    // A new clip stops what played, as a device stops a source whose buffer is replaced.
    backend.SetClip(v, Tone(30));
    EXPECT_FALSE(backend.IsPlaying(v));
    backend.Play(v, 12.0);
    EXPECT_GE(backend.Time(v), 11.9);
    backend.Stop(v);
    EXPECT_FALSE(backend.IsPlaying(v));
    EXPECT_EQ(backend.Time(v), 0);
    backend.DestroyVoice(v);
    EXPECT_FALSE(backend.IsPlaying(v));
    EXPECT_EQ(backend.VoiceCount(), 0u);
}

TEST_F(OpenAlBackendTest, MasterPauseHoldsPlayingVoicesWhichStillCountAsPlaying) {
    OpenAlBackend backend(m_device);
    engine::VoiceId playing = backend.CreateVoice(), paused = backend.CreateVoice(),
                    later = backend.CreateVoice();
    for (auto v : {playing, paused, later})
        backend.SetClip(v, Tone(30));
    backend.Play(playing, 5.0);
    backend.Play(paused);
    backend.SetPaused(paused, true);

    backend.SetMasterPaused(true);
    EXPECT_TRUE(backend.IsPlaying(playing));
    double held = backend.Time(playing);
    EXPECT_GE(held, 4.9);
    backend.Play(later); // started during the pause: waits for it
    EXPECT_TRUE(backend.IsPlaying(later));
    EXPECT_FALSE(backend.IsPlaying(paused));

    backend.SetMasterPaused(false);
    EXPECT_TRUE(backend.IsPlaying(playing));
    EXPECT_TRUE(backend.IsPlaying(later));
    EXPECT_GE(backend.Time(playing), held);
    // The voice paused by its own source stays paused when the master pause ends.
    EXPECT_FALSE(backend.IsPlaying(paused));
    EXPECT_TRUE(backend.IsPaused(paused));
}

TEST_F(OpenAlBackendTest, ClipsBecomeBuffersOnceUntilTheirSamplesChange) {
    auto clip = Tone(0.2f);
    unsigned first = m_device.BufferFor(clip);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(m_device.BufferFor(clip), first);
    clip->SetSamples(std::vector<float>(100, 0.1f));
    EXPECT_NE(m_device.BufferFor(clip), first);
    EXPECT_EQ(m_device.BufferFor(nullptr), 0u);
    EXPECT_EQ(m_device.BufferFor(engine::AudioClip::Create("empty", 1, 22050)), 0u);
}

} // namespace
} // namespace bp::platform
