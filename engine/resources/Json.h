#pragma once
// JSON assets: parsing whose errors name the file, and loading a text asset as JSON.

#include "engine/resources/AssetError.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// Throws AssetError naming sourceName and where (line, column) the text stops being JSON.
nlohmann::json ParseJson(std::string_view text, std::string_view sourceName);

// The text asset at path (see Resources::LoadText) parsed; AssetError when it is missing or is
// not JSON.
nlohmann::json LoadJson(std::string_view path);

} // namespace engine
