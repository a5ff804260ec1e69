#pragma once
// The layout of one level as the board reads it: buttons with their pushers and dispensers,
// blocks, holes, belts and the tutorial's hints. Read-only while a level is played.

#include "game/board/Direction.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

namespace bp {

struct PusherData {
    int32_t Width = 0;
    int32_t Length = 0;
    Vector3Int Direction;
    Vector3Int Position;
};

struct DispenserData {
    Vector3Int Direction;
    Vector3Int Position; // kept in the layout; dispensed blocks start in their button's cell
};

struct ButtonData {
    int32_t Charges = 0;
    std::vector<PusherData> Pushers;
    std::vector<DispenserData> Dispensers;
    Vector3Int Position;
};

struct PushableData {
    Vector3Int Position;
};

struct ConsumerData {
    int32_t Amount = 0;
    Vector3Int Position;
};

struct BeltData {
    bp::Direction Direction = bp::Direction::North; // the enumeration, unlike the other records' vectors
    Vector3Int Position;
};

struct LevelData {
    std::vector<bp::ButtonData> ButtonData;
    std::vector<bp::PushableData> PushablesData;
    std::vector<bp::ConsumerData> ConsumerData;
    std::vector<bp::DispenserData> DispenserData; // kept in the layout, never read by the game
    std::vector<bp::BeltData> BeltData;
    std::vector<Vector3Int> HintData;

    // From the layout's JSON form: one object with the members above, grid positions as [x, y, z],
    // checked against the layout rules of levelformat/. Throws engine::AssetError naming
    // sourceName, and the member and value at fault, when the text is not such a layout.
    static std::shared_ptr<LevelData> FromJson(const nlohmann::json& json, std::string_view sourceName);
    static std::shared_ptr<LevelData> Parse(std::string_view text, std::string_view sourceName);
    nlohmann::json ToJson() const;
};

} // namespace bp
