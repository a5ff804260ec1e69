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

// Bells one after another from the start, `step` seconds apart.
void Arpeggio(Synth& s, std::initializer_list<float> notes, float step, float gain, float decay) {
    int i = 0;
    for (float hz : notes)
        Bell(s, step * float(i++), hz, gain, decay);
}

// Bells struck together.
void Chord(Synth& s, float at, std::initializer_list<float> notes, float gain, float decay) {
    for (float hz : notes)
        Bell(s, at, hz, gain, decay);
}

// Two quick notes, the second louder and held for `hold`.
void TwoNotes(Synth& s, float first, float second, float gap, float hold) {
    Bell(s, 0, first, 0.5f, 0.05f);
    Bell(s, gap, second, 0.6f, hold);
}

// Buttons: a short damped knock; the press is lower than the release, as a real switch sounds.
void Click(Synth& s, float hz, float noiseGain) {
    s.Tone(0, 0.09f, Glide(hz, hz * 0.6f, 0.03f), Pluck(0.012f, 0.0008f), {0.3f});
    s.Noise(0, 0.02f, Constant(5000), 800, [=](float t) { return noiseGain * Pluck(0.004f, 0.0005f)(t); });
}

// The pushers' shove: a rising, filtered whoosh with a soft tone under it.
void Slide(Synth& s) {
    s.Noise(0, 0.32f, Glide(500, 3500, 0.28f), 200, [](float t) { return Swell(0.03f, 0.32f, 0.12f)(t); });
    s.Tone(0, 0.3f, Glide(220, 440, 0.26f), [](float t) { return 0.25f * Swell(0.02f, 0.3f, 0.1f)(t); });
}

// A block leaving its dispenser: a rounded pop with an upward blip.
void Pop(Synth& s) {
    s.Tone(0, 0.16f, Glide(330, 880, 0.06f), Pluck(0.035f, 0.003f), {0.15f});
    s.Noise(0, 0.03f, Constant(2500), 300, [](float t) { return 0.3f * Pluck(0.008f)(t); });
}

// A block settling into a hole: a low thump and the hiss of air leaving.
void AirSeal(Synth& s) {
    s.Tone(0, 0.25f, Glide(150, 70, 0.15f), Pluck(0.06f, 0.003f));
    s.Noise(0.01f, 0.4f, Glide(4000, 1200, 0.35f), 600,
            [](float t) { return 0.35f * Pluck(0.1f, 0.01f)(t); });
}

// Confetti: a paper pop, then sparkles scattered over most of a second.
void Confetti(Synth& s) {
    s.Noise(0, 0.12f, Glide(6000, 1500, 0.1f), 400, [](float t) { return 0.6f * Pluck(0.03f, 0.002f)(t); });
    const float notes[] = {G6, E6, C6 * 2, G6, B5 * 2, E6, G6 * 1.5f, C6 * 2};
    for (int i = 0; i < 8; ++i) {
        float at = 0.05f + 0.09f * float(i) + 0.02f * float(i % 3);
        Bell(s, at, notes[i], 0.25f, 0.05f);
    }
}

// The success jingle: a rising major arpeggio on bells, ending on a held chord.
void LevelComplete(Synth& s) {
    Arpeggio(s, {C5, E5, G5, C6}, 0.11f, 0.5f, 0.18f);
    Chord(s, 0.48f, {C5, E5, G5, C6}, 0.28f, 0.3f);
}

// The shop's page turn: a short falling swoosh.
void PageSlide(Synth& s) {
    s.Noise(0, 0.25f, Glide(3000, 700, 0.22f), 250, [](float t) { return Swell(0.04f, 0.25f, 0.12f)(t); });
}

// Choosing a car: two quick rising notes.
void CarSelect(Synth& s) {
    TwoNotes(s, G5, C6, 0.07f, 0.07f);
}

// One step of the shop's roulette: a light wooden tick.
void RouletteTick(Synth& s) {
    s.Tone(0, 0.08f, Constant(1250), Pluck(0.014f, 0.001f), {0.2f});
}

// A car won in the roulette: a short fanfare.
void CarReward(Synth& s) {
    Arpeggio(s, {G5, C6, E6, G6}, 0.09f, 0.45f, 0.12f);
    Chord(s, 0.4f, {C6, E6, G6}, 0.3f, 0.28f);
}

// Coins: the classic two-note chime.
void CoinReward(Synth& s) {
    TwoNotes(s, B5, E6, 0.08f, 0.12f);
}

// A parking picture earned: a warm chord rising into a sparkle.
void ParkingGet(Synth& s) {
    Arpeggio(s, {C5, G5, E5 * 2, A5}, 0.1f, 0.4f, 0.2f);
    Bell(s, 0.45f, C6 * 2, 0.2f, 0.1f);
}

// Under the belts: a low hum with a soft rattle four times a second (the tail past one second is
// cross-faded into the head, so the clip loops).
void Belt(Synth& s) {
    s.Tone(0, 1.1f, Constant(55), Constant(0.5f), {0.3f, 0.15f});
    for (int i = 0; i < 5; ++i)
        s.Noise(0.25f * float(i), 0.12f, Constant(1800), 300,
                [](float t) { return 0.35f * Pluck(0.03f, 0.005f)(t); });
}

// One clip: its length in seconds, what plays in it, the loudest sample, and the fade at each end
// (or, for a loop, the cross-fade of its tail into its head).
struct Recipe {
    float Seconds;
    void (*Play)(Synth&);
    float Peak;
    float FadeSeconds = 0.003f;
    bool Loops = false;
};

const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes{
        {"buttonClickyDown", {0.09f, [](Synth& s) { Click(s, 900, 0.5f); }, 0.6f, 0.001f}},
        {"buttonClickyUp", {0.09f, [](Synth& s) { Click(s, 1500, 0.35f); }, 0.6f, 0.001f}},
        {"ui_click", {0.09f, [](Synth& s) { Click(s, 1200, 0.2f); }, 0.6f, 0.001f}},
        {"slid2-pitched_up", {0.32f, Slide, 0.55f}},
        {"BoxSpawnSfx", {0.16f, Pop, 0.6f}},
        {"airseal", {0.42f, AirSeal, 0.6f}},
        {"Confetti", {1.0f, Confetti, 0.55f}},
        {"LevelComplete", {1.5f, LevelComplete, 0.7f}},
        {"page_slide", {0.25f, PageSlide, 0.45f}},
        {"car_select", {0.3f, CarSelect, 0.55f}},
        {"skin_unlock_select", {0.08f, RouletteTick, 0.4f, 0.001f}},
        {"car_reward_get", {1.3f, CarReward, 0.7f}},
        {"coin_reward_open", {0.55f, CoinReward, 0.6f}},
        {"parking_get", {1.1f, ParkingGet, 0.65f}},
        {"belt", {1.1f, Belt, 0.3f, 0.1f, true}},
    };
    return recipes;
}

std::vector<float> Synthesize(const Recipe& recipe) {
    Synth s(recipe.Seconds);
    recipe.Play(s);
    return recipe.Loops ? s.FinishLoop(recipe.Peak, recipe.FadeSeconds)
                        : s.Finish(recipe.Peak, recipe.FadeSeconds);
}

} // namespace

const std::vector<std::string>& GameSoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [name, recipe] : Recipes())
            v.push_back(name);
        return v;
    }();
    return names;
}

std::shared_ptr<engine::AudioClip> MakeGameSound(const std::string& name) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return nullptr;
    return engine::AudioClip::Create(name, 1, Synth::kSampleRate, Synthesize(it->second));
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
    for (const auto& [name, recipe] : Recipes())
        if (!clips.count(name))
            clips[name] = engine::AudioClip::Deferred(name, 1, Synth::kSampleRate,
                                                      [&recipe = recipe] { return Synthesize(recipe); });
    for (const auto& [name, clip] : clips)
        engine::Resources::Register<engine::AudioClip>("AudioClip/" + name, clip);
}

bool MakeNextSound() {
    for (const auto& [name, clip] : ProcessSounds()) {
        if (clip->Made()) continue;
        clip->Make();
        return true;
    }
    return false;
}

} // namespace bp::app
