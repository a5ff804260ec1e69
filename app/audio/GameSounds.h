#pragma once
// The game's sound effects, synthesised at start-up and registered with the resources under
// "AudioClip/<name>", where the audio manager looks clips up by name.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace bp::app {

// Every clip name the game plays, and "belt", the quiet loop under moving belts.
const std::vector<std::string>& GameSoundNames();

// A freshly synthesised clip of that name; null for a name the game does not play.
std::shared_ptr<engine::AudioClip> MakeGameSound(const std::string& name);

// Synthesises every clip once and registers it (again, after the resources were cleared).
void RegisterSounds();

} // namespace bp::app
