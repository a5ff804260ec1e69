#include "app/audio/GameSounds.h"

#include "app/audio/Synth.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <map>

namespace bp::app {

namespace {

using env::Constant;
using env::Glide;
using env::Pluck;
using env::Swell;

// Notes of the major scale around C5, for the jingles.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, A5 = 880.f, B5 = 987.77f, C6 = 1046.5f,
                E6 = 1318.5f, G6 = 1568.f;

// A soft bell: a sine with a quiet octave and twelfth, decaying.
void Bell(Synth& s, float at, float hz, float gain, float decay) {
    s.Tone(at, decay * 6, Constant(hz), [=](float t) { return gain * Pluck(decay, 0.004f)(t); },
           {0.25f, 0.08f});
}

// Buttons: a short damped knock; the press is lower than the release, as a real switch sounds.
std::vector<float> Click(float hz, float noiseGain) {
    Synth s(0.09f);
    s.Tone(0, 0.09f, Glide(hz, hz * 0.6f, 0.03f), Pluck(0.012f, 0.0008f), {0.3f});
    s.Noise(0, 0.02f, Constant(5000), 800, [=](float t) { return noiseGain * Pluck(0.004f, 0.0005f)(t); });
    return s.Finish(0.6f, 0.001f);
}

// The pushers' shove: a rising, filtered whoosh with a soft tone under it.
std::vector<float> Slide() {
    Synth s(0.32f);
    s.Noise(0, 0.32f, Glide(500, 3500, 0.28f), 200, [](float t) { return Swell(0.03f, 0.32f, 0.12f)(t); });
    s.Tone(0, 0.3f, Glide(220, 440, 0.26f), [](float t) { return 0.25f * Swell(0.02f, 0.3f, 0.1f)(t); });
    return s.Finish(0.55f);
}

// A block leaving its dispenser: a rounded pop with an upward blip.
std::vector<float> Pop() {
    Synth s(0.16f);
    s.Tone(0, 0.16f, Glide(330, 880, 0.06f), Pluck(0.035f, 0.003f), {0.15f});
    s.Noise(0, 0.03f, Constant(2500), 300, [](float t) { return 0.3f * Pluck(0.008f)(t); });
    return s.Finish(0.6f);
}

// A block settling into a hole: a low thump and the hiss of air leaving.
std::vector<float> AirSeal() {
    Synth s(0.42f);
    s.Tone(0, 0.25f, Glide(150, 70, 0.15f), Pluck(0.06f, 0.003f));
    s.Noise(0.01f, 0.4f, Glide(4000, 1200, 0.35f), 600,
            [](float t) { return 0.35f * Pluck(0.1f, 0.01f)(t); });
    return s.Finish(0.6f);
}

// Confetti: a paper pop, then sparkles scattered over most of a second.
std::vector<float> Confetti() {
    Synth s(1.0f);
    s.Noise(0, 0.12f, Glide(6000, 1500, 0.1f), 400, [](float t) { return 0.6f * Pluck(0.03f, 0.002f)(t); });
    const float notes[] = {G6, E6, C6 * 2, G6, B5 * 2, E6, G6 * 1.5f, C6 * 2};
    for (int i = 0; i < 8; ++i) {
        float at = 0.05f + 0.09f * float(i) + 0.02f * float(i % 3);
        Bell(s, at, notes[i], 0.25f, 0.05f);
    }
    return s.Finish(0.55f);
}

// The success jingle: a rising major arpeggio on bells, ending on a held chord.
std::vector<float> LevelComplete() {
    Synth s(1.5f);
    const float notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i)
        Bell(s, 0.11f * float(i), notes[i], 0.5f, 0.18f);
    for (float hz : {C5, E5, G5, C6})
        Bell(s, 0.48f, hz, 0.28f, 0.3f);
    return s.Finish(0.7f);
}

// The shop's page turn: a short falling swoosh.
std::vector<float> PageSlide() {
    Synth s(0.25f);
    s.Noise(0, 0.25f, Glide(3000, 700, 0.22f), 250, [](float t) { return Swell(0.04f, 0.25f, 0.12f)(t); });
    return s.Finish(0.45f);
}

// Choosing a car: two quick rising notes.
std::vector<float> CarSelect() {
    Synth s(0.3f);
    Bell(s, 0, G5, 0.5f, 0.05f);
    Bell(s, 0.07f, C6, 0.6f, 0.07f);
    return s.Finish(0.55f);
}

// One step of the shop's roulette: a light wooden tick.
std::vector<float> RouletteTick() {
    Synth s(0.08f);
    s.Tone(0, 0.08f, Constant(1250), Pluck(0.014f, 0.001f), {0.2f});
    return s.Finish(0.4f, 0.001f);
}

// A car won in the roulette: a short fanfare.
std::vector<float> CarReward() {
    Synth s(1.3f);
    const float notes[] = {G5, C6, E6, G6};
    for (int i = 0; i < 4; ++i)
        Bell(s, 0.09f * float(i), notes[i], 0.45f, 0.12f);
    for (float hz : {C6, E6, G6})
        Bell(s, 0.4f, hz, 0.3f, 0.28f);
    return s.Finish(0.7f);
}

// Coins: the classic two-note chime.
std::vector<float> CoinReward() {
    Synth s(0.55f);
    Bell(s, 0, B5, 0.5f, 0.05f);
    Bell(s, 0.08f, E6, 0.6f, 0.12f);
    return s.Finish(0.6f);
}

// A parking picture earned: a warm chord rising into a sparkle.
std::vector<float> ParkingGet() {
    Synth s(1.1f);
    const float notes[] = {C5, G5, E5 * 2, A5};
    for (int i = 0; i < 4; ++i)
        Bell(s, 0.1f * float(i), notes[i], 0.4f, 0.2f);
    Bell(s, 0.45f, C6 * 2, 0.2f, 0.1f);
    return s.Finish(0.65f);
}

// Under the belts: a low hum with a soft rattle four times a second, one second that loops.
std::vector<float> BeltLoop() {
    const float seconds = 1.0f, crossfade = 0.1f;
    Synth s(seconds + crossfade);
    s.Tone(0, seconds + crossfade, Constant(55), Constant(0.5f), {0.3f, 0.15f});
    for (int i = 0; i < 5; ++i)
        s.Noise(0.25f * float(i), 0.12f, Constant(1800), 300,
                [](float t) { return 0.35f * Pluck(0.03f, 0.005f)(t); });
    return s.FinishLoop(0.3f, crossfade);
}

using Maker = std::vector<float> (*)();

const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> makers{
        {"buttonClickyDown", [] { return Click(900, 0.5f); }},
        {"buttonClickyUp", [] { return Click(1500, 0.35f); }},
        {"ui_click", [] { return Click(1200, 0.2f); }},
        {"slid2-pitched_up", Slide},
        {"BoxSpawnSfx", Pop},
        {"airseal", AirSeal},
        {"Confetti", Confetti},
        {"LevelComplete", LevelComplete},
        {"page_slide", PageSlide},
        {"car_select", CarSelect},
        {"skin_unlock_select", RouletteTick},
        {"car_reward_get", CarReward},
        {"coin_reward_open", CoinReward},
        {"parking_get", ParkingGet},
        {"belt", BeltLoop},
    };
    return makers;
}

} // namespace

const std::vector<std::string>& GameSoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [name, make] : Makers())
            v.push_back(name);
        return v;
    }();
    return names;
}

std::shared_ptr<engine::AudioClip> MakeGameSound(const std::string& name) {
    auto it = Makers().find(name);
    if (it == Makers().end()) return nullptr;
    return engine::AudioClip::Create(name, 1, Synth::kSampleRate, it->second());
}

namespace {
GameSoundSet& ProcessSounds() {
    static GameSoundSet clips;
    return clips;
}
} // namespace

GameSoundSet SynthesizeGameSounds() {
    GameSoundSet clips;
    for (const std::string& name : GameSoundNames())
        clips[name] = MakeGameSound(name);
    return clips;
}

void UseGameSounds(GameSoundSet sounds) {
    ProcessSounds() = std::move(sounds);
}

void RegisterSounds() {
    GameSoundSet& clips = ProcessSounds();
    if (clips.empty()) clips = SynthesizeGameSounds();
    for (const auto& [name, clip] : clips)
        engine::Resources::Register<engine::AudioClip>("AudioClip/" + name, clip);
}

} // namespace bp::app
