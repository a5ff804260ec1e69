// Audio sources on the null backend: playback keeps time with the frames as on a device, loops,
// one-shots, the listener's volume and pause, and sources that are switched off or destroyed.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Plays silent clips on a world whose audio system uses the null backend, so that the length of a
// clip and the frames that pass decide what is heard. Tests move time with the world, then ask
// either the source or the backend's voices what became of a sound.
class AudioTest : public ::testing::Test {
protected:
    // `seconds` of silence at 8 kHz.
    static std::shared_ptr<AudioClip> Clip(const char* name, double seconds, int channels = 1) {
        // The vector holds zeros, one sample per channel and frame: 0.25 s in stereo is 2000
        // frames and 4000 samples.
        return AudioClip::Create(name, channels, 8000,
                                 std::vector<float>(static_cast<size_t>(seconds * 8000) * size_t(channels)));
    }

    AudioSource* MakeSource(const std::shared_ptr<AudioClip>& clip, bool loop = false) {
        GameObject* go = scene.CreateObject("Sound");
        auto* source = go->AddComponent<AudioSource>();
        source->PlayOnAwake = false;
        source->Loop = loop;
        // Set last, after PlayOnAwake is off, so the source has no clip to start with until the
        // test calls Play.
        source->SetClip(clip);
        return source;
    }

    // Looks the backend up on each call, so it stays right after SetBackend. The cast throws
    // std::bad_cast if another kind of backend is in place.
    NullAudioBackend& Backend() {
        return dynamic_cast<NullAudioBackend&>(world.GetSystem<AudioSystem>()->Backend());
    }

    World world;
    Scene& scene = world.GetScene();
    std::shared_ptr<AudioClip> half = Clip("half", 0.5);
};

TEST_F(AudioTest, ClipLengthComesFromFramesAndRate) {
    EXPECT_DOUBLE_EQ(half->Length(), 0.5);
    auto stereo = Clip("stereo", 0.25, 2);
    // Frames do not count channels; counting samples would double the length of a stereo clip.
    EXPECT_EQ(stereo->Frames(), 2000u);
    EXPECT_DOUBLE_EQ(stereo->Length(), 0.25);
}

// A deferred clip makes its samples once, when whoever plays it first needs them: played before
// that, it still plays for its whole length. Samples set by hand replace the maker.
TEST_F(AudioTest, ADeferredClipIsMadeOnceWhenFirstPlayedAndPlaysWhole) {
    int made = 0;
    auto later = AudioClip::Deferred("later", 1, 8000, [&made] {
        ++made;
        return std::vector<float>(4000, 0.25f);
    });
    EXPECT_FALSE(later->Made());
    AudioSource* source = MakeSource(later);
    EXPECT_EQ(made, 0) << "a source holding the clip needs no samples yet";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(later->Made());
    world.Advance(0.4);
    EXPECT_TRUE(source->IsPlaying()) << "the clip's half second, not an empty clip's none";
    world.Advance(0.2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(later->Length(), 0.5);
    EXPECT_EQ(later->Samples().front(), 0.25f);
    EXPECT_EQ(made, 1) << "made once";

    auto replaced = AudioClip::Deferred("replaced", 1, 8000, [&made] {
        ++made;
        return std::vector<float>(8000);
    });
    replaced->SetSamples(std::vector<float>(2000));
    EXPECT_TRUE(replaced->Made());
    EXPECT_DOUBLE_EQ(replaced->Length(), 0.25);
    EXPECT_EQ(made, 1) << "the samples set by hand stand";
}

TEST_F(AudioTest, APlayingClipStopsWhenItsLengthHasPassed) {
    struct Case {
        float pitch;
        double playingAt, stoppedAt;
    };
    // At pitch 2 the 0.5 s clip is over after 0.25 s of real time: at 0.2 s it stands at 0.4, and
    // by 0.3 s it has ended.
    for (const Case& c : {Case{1.f, 0.4, 0.6}, Case{2.f, 0.2, 0.3}}) {
        AudioSource* source = MakeSource(half);
        source->Pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "at once, as a device reports it";
        world.Advance(c.playingAt);
        EXPECT_TRUE(source->IsPlaying()) << "pitch " << c.pitch;
        EXPECT_NEAR(source->Time(), c.playingAt * c.pitch, 0.02);
        world.Advance(c.stoppedAt - c.playingAt);
        EXPECT_FALSE(source->IsPlaying()) << "pitch " << c.pitch;
        // A clip that has run out reports time 0, not its length.
        EXPECT_EQ(source->Time(), 0);
    }
}

TEST_F(AudioTest, PlaybackIgnoresTheTimeScaleAndTheListenerVolume) {
    AudioSource* source = MakeSource(half);
    AudioListener::SetVolume(0);
    EXPECT_EQ(Backend().MasterVolume(), 0);
    Time::SetTimeScale(0);
    source->Play();
    world.Advance(0.4);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.4, 0.02) << "silent and frozen game, sound still keeps time";
    world.Advance(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, ALoopKeepsPlayingUntilStopped) {
    AudioSource* belt = MakeSource(half, true);
    belt->Play();
    // 2.1 s is four laps of 0.5 s and 0.1 s of the fifth.
    world.Advance(2.1);
    EXPECT_TRUE(belt->IsPlaying());
    EXPECT_LT(belt->Time(), 0.5);
    EXPECT_NEAR(belt->Time(), 0.1, 0.02);
    belt->Stop();
    EXPECT_FALSE(belt->IsPlaying());
    belt->Loop = false;
    belt->Play();
    // Longer than the clip, so a voice that still looped would be playing.
    world.Advance(0.6);
    EXPECT_FALSE(belt->IsPlaying()) << "the loop flag reaches the voice";
}

TEST_F(AudioTest, OneShotsOverlapOnVoicesOfTheirOwnAndAreReleased) {
    AudioSource* source = MakeSource(Clip("long", 2.0));
    source->Play();
    world.Advance(0.1);
    auto click = Clip("click", 0.2);
    source->PlayOneShot(click, 0.5f);
    source->PlayOneShot(click);
    // The clip and two clicks. The second click must not cut off the first.
    EXPECT_EQ(Backend().PlayingCount(), 3u);
    EXPECT_NEAR(source->Time(), 0.1, 0.02) << "one-shots leave the clip alone";
    // The clicks last 0.2 s and are over, while the 2 s clip still needs its voice.
    world.Advance(0.3);
    EXPECT_EQ(Backend().VoiceCount(), 1u) << "finished one-shots give their voices back";
    EXPECT_TRUE(source->IsPlaying());

    // Silences the first source, so that the backend's count of 0 at the end speaks for the
    // one-shots alone.
    source->Stop();
    auto* shotOnly = MakeSource(nullptr);
    shotOnly->PlayOneShot(click);
    EXPECT_TRUE(shotOnly->IsPlaying()) << "a one-shot alone counts as playing";
    shotOnly->PlayOneShot(click);
    shotOnly->Stop();
    EXPECT_FALSE(shotOnly->IsPlaying());
    EXPECT_EQ(Backend().PlayingCount(), 0u);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySoundInPlace) {
    AudioSource* source = MakeSource(half);
    source->Play();
    world.Advance(0.2);
    AudioListener::SetPaused(true);
    // Twice the clip's length, so a sound that ran on during the pause would have ended.
    world.Advance(1.0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2, 0.02);
    AudioListener::SetPaused(false);
    world.Advance(0.2);
    EXPECT_NEAR(source->Time(), 0.4, 0.02);

    source->Pause();
    // Unlike the listener's pause, a source's own pause makes it report that it is not playing.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    world.Advance(0.5);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.4, 0.02);
}

TEST_F(AudioTest, SwitchingOffStopsDestroyingReleasesAndEnablingPlaysOnAwake) {
    AudioSource* a = MakeSource(half, true);
    a->Play();
    // Switching the source on again must not resume this playback by itself; PlayOnAwake decides
    // that further down.
    a->SetEnabled(false);
    EXPECT_FALSE(a->IsPlaying());
    {
        LogCapture log;
        a->Play();
        EXPECT_TRUE(log.Contains("cannot play", LogLevel::Warning));
        EXPECT_FALSE(a->IsPlaying());
    }

    // A pooled source: idle while disabled, playing as soon as it is enabled.
    a->PlayOnAwake = true;
    a->SetEnabled(true);
    EXPECT_TRUE(a->IsPlaying());
    a->GetGameObject()->SetActive(false);
    EXPECT_FALSE(a->IsPlaying());
    a->GetGameObject()->SetActive(true);
    ASSERT_TRUE(a->IsPlaying());

    size_t voices = Backend().VoiceCount();
    a->PlayOneShot(half);
    // The one-shot takes a second voice beside the source's own, so destroying the object has to
    // release two, which gives `voices - 1`.
    EXPECT_EQ(Backend().VoiceCount(), voices + 1);
    Destroy(a->GetGameObject());
    // Destroy is not immediate, so a frame has to pass before the voices are counted.
    world.Frame();
    EXPECT_EQ(Backend().VoiceCount(), voices - 1);
}

TEST_F(AudioTest, SettingsAndPositionsReachTheVoiceEachFrame) {
    GameObject* listener = scene.CreateObject("Camera");
    listener->AddComponent<AudioListener>();
    listener->GetTransform()->SetPosition({0, 10, -10});
    AudioSource* source = MakeSource(half, true);
    source->Spatial = true;
    source->Volume = 0.5f;
    source->GetTransform()->SetPosition({1, 2, 3});
    source->Play();
    // The backend's voice ids start at 1, and this is the first voice of this world.
    const NullAudioBackend::Voice* voice = Backend().Find(1);
    ASSERT_NE(voice, nullptr);
    // No frame has run yet: Play itself hands over the volume and position.
    EXPECT_EQ(voice->Gain, 0.5f);
    EXPECT_EQ(voice->Position, Vector3(1, 2, 3));
    EXPECT_TRUE(voice->Spatial);

    source->Volume = 0.25f;
    source->Mute = false;
    source->GetTransform()->SetPosition({4, 0, 0});
    // Changes made during playback reach the voice with the next frame. `voice` stays valid
    // because the source keeps the same voice throughout.
    world.Frame();
    EXPECT_EQ(voice->Gain, 0.25f);
    EXPECT_EQ(voice->Position, Vector3(4, 0, 0));
    EXPECT_EQ(Backend().ListenerPosition(), Vector3(0, 10, -10));
    source->Mute = true;
    world.Frame();
    EXPECT_EQ(voice->Gain, 0.f);

    // Swapping the backend (the platform's start-up) leaves no source holding a stale voice.
    world.GetSystem<AudioSystem>()->SetBackend(std::make_unique<NullAudioBackend>());
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Backend().VoiceCount(), 1u);
}

} // namespace
} // namespace engine
