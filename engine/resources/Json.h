#pragma once
// JSON assets: parsing whose errors name the file, and loading a text asset as JSON.

#include "engine/resources/AssetError.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Throws AssetError naming sourceName and where (line, column) the text stops being JSON.
nlohmann::json ParseJson(std::string_view text, std::string_view sourceName);

// The value as JSON text on one line. A string from outside that is not valid UTF-8 has its bad
// bytes replaced by U+FFFD rather than failing: every JSON the program writes goes through here.
std::string DumpJson(const nlohmann::json& value);

// The text asset at path (see Resources::LoadText) parsed; AssetError when it is missing or is
// not JSON.
nlohmann::json LoadJson(std::string_view path);

} // namespace engine
