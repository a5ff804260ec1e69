#pragma once
// The layout of one level as the board reads it: the layout file's own records (buttons with
// their pushers and dispensers, blocks, holes, belts and the tutorial's hints), read-only while a
// level is played, and the grid positions they hold as the board's vectors.

#include "game/board/Direction.h"
#include "levelformat/LayoutFormat.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace bp {

using levelformat::BeltData;
using levelformat::ButtonData;
using levelformat::ConsumerData;
using levelformat::DispenserData;
using levelformat::LevelData;
using levelformat::PushableData;
using levelformat::PusherData;

// A record's grid position (or direction vector) as the board computes with it, and back.
inline Vector3Int Grid(const levelformat::Cell& c) {
    return {c.X, c.Y, c.Z};
}
inline levelformat::Cell CellOf(const Vector3Int& v) {
    return {v.x, v.y, v.z};
}

// From the layout's JSON form, checked against the layout rules of levelformat/. Throws
// engine::AssetError naming sourceName, and the member and value at fault, when the text is not
// such a layout.
std::shared_ptr<LevelData> LevelDataFromJson(const nlohmann::json& json, std::string_view sourceName);
std::shared_ptr<LevelData> ParseLevelData(std::string_view text, std::string_view sourceName);

} // namespace bp
