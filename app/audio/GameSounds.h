#pragma once
// The game's sound effects, synthesised by code and registered with the resources under
// "AudioClip/<name>", where the audio manager looks clips up by name.

#include "engine/audio/AudioClip.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bp::app {

// Every clip name the game plays, and "belt", the quiet loop under moving belts.
const std::vector<std::string>& GameSoundNames();

// A freshly synthesised clip of that name; null for a name the game does not play.
std::shared_ptr<engine::AudioClip> MakeGameSound(const std::string& name);

using GameSoundSet = std::map<std::string, std::shared_ptr<engine::AudioClip>>;

// Every clip, freshly synthesised. Touches no engine state, so a frontend may run it on another
// thread while its window opens.
GameSoundSet SynthesizeGameSounds();
// Makes `sounds` the process's clips (main thread, before RegisterSounds).
void UseGameSounds(GameSoundSet sounds);

// Registers the process's clips (again after the resources were cleared: the same clip objects
// each time). A clip not made yet is registered as a deferred one: its samples are synthesised
// when it is first played, unless MakeNextSound made them before.
void RegisterSounds();
// Synthesises one registered clip that is still to be made; false when none was left. A
// frontend calls it after its first frame, a clip at a time, so no frame waits long.
bool MakeNextSound();

} // namespace bp::app
