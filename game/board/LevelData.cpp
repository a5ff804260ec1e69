/*
 * Turns layout text into the board's records and back. Parse checks the size, parses the JSON and
 * hands it to FromJson, which has levelformat read the whole layout and then copies it record by
 * record. ToJson goes the other way, writing the records under the member names of LevelData.
 */
#include "game/board/LevelData.h"

#include "engine/resources/Json.h"
#include "levelformat/LayoutFormat.h"

#include <nlohmann/json.hpp>

namespace bp {

namespace {

using nlohmann::json;
namespace lf = levelformat;

Vector3Int Grid(const lf::Cell& c) {
    return {c.X, c.Y, c.Z};
}

json Grid(const Vector3Int& v) {
    return json::array({v.x, v.y, v.z});
}

DispenserData Dispenser(const lf::Dispenser& d) {
    return {Grid(d.Direction), Grid(d.Position)};
}

} // namespace

std::shared_ptr<LevelData> LevelData::FromJson(const json& root, std::string_view source) {
    lf::Layout layout;
    try {
        // Runs before any record is made, so a rejected layout never yields a partly filled level.
        layout = lf::ReadLayout(root);
    } catch (const lf::LayoutError& e) {
        // Rethrown with the source name added, so the caller learns which layout failed.
        throw engine::AssetError(std::string(source), e.what());
    }
    auto level = std::make_shared<LevelData>();
    for (const lf::Button& b : layout.Buttons) {
        // The bp:: prefix is needed because inside LevelData the name ButtonData means the member
        // vector, not the type.
        bp::ButtonData button;
        button.Charges = b.Charges;
        // Filled by position: Width and Length are both int32_t, so swapping them would still
        // compile and change how far things move.
        for (const lf::Pusher& p : b.Pushers)
            button.Pushers.push_back({p.Width, p.Length, Grid(p.Direction), Grid(p.Position)});
        for (const lf::Dispenser& d : b.Dispensers)
            button.Dispensers.push_back(Dispenser(d));
        button.Position = Grid(b.Position);
        level->ButtonData.push_back(std::move(button));
    }
    for (const lf::Cell& c : layout.Blocks)
        level->PushablesData.push_back({Grid(c)});
    for (const lf::Hole& h : layout.Holes)
        level->ConsumerData.push_back({h.Amount, Grid(h.Position)});
    for (const lf::Dispenser& d : layout.Dispensers)
        level->DispenserData.push_back(Dispenser(d));
    // A belt's direction is cast straight to the enumeration, 1 becoming East, while pushers and
    // dispensers carry vectors.
    for (const lf::Belt& b : layout.Belts)
        level->BeltData.push_back({static_cast<Direction>(b.Direction), Grid(b.Position)});
    for (const lf::Cell& c : layout.Hints)
        level->HintData.push_back(Grid(c));
    return level;
}

std::shared_ptr<LevelData> LevelData::Parse(std::string_view text, std::string_view source) {
    // Tested before parsing, so an oversized text costs no parse; one of exactly kMaxFileBytes is
    // still accepted.
    if (text.size() > lf::kMaxFileBytes)
        throw engine::AssetError(std::string(source), "the layout is " + std::to_string(text.size()) +
                                                          " bytes; expected at most " +
                                                          std::to_string(lf::kMaxFileBytes));
    return FromJson(engine::ParseJson(text, source), source);
}

// Each list is written even when empty, as an empty array, so all six keys are present in every
// result.
json LevelData::ToJson() const {
    json root = json::object();
    json buttons = json::array();
    for (const bp::ButtonData& b : ButtonData) {
        json pushers = json::array(), dispensers = json::array();
        // A braced list of pairs that each start with a string becomes a JSON object, while
        // positions go through json::array and stay arrays of three numbers.
        for (const PusherData& p : b.Pushers)
            pushers.push_back({{"Width", p.Width},
                               {"Length", p.Length},
                               {"Direction", Grid(p.Direction)},
                               {"Position", Grid(p.Position)}});
        for (const bp::DispenserData& d : b.Dispensers)
            dispensers.push_back({{"Direction", Grid(d.Direction)}, {"Position", Grid(d.Position)}});
        buttons.push_back({{"Charges", b.Charges},
                           {"Pushers", pushers},
                           {"Dispensers", dispensers},
                           {"Position", Grid(b.Position)}});
    }
    root["ButtonData"] = buttons;
    json blocks = json::array();
    for (const PushableData& p : PushablesData)
        blocks.push_back({{"Position", Grid(p.Position)}});
    root["PushablesData"] = blocks;
    json holes = json::array();
    for (const bp::ConsumerData& c : ConsumerData)
        holes.push_back({{"Amount", c.Amount}, {"Position", Grid(c.Position)}});
    root["ConsumerData"] = holes;
    json dispensers = json::array();
    for (const bp::DispenserData& d : DispenserData)
        dispensers.push_back({{"Direction", Grid(d.Direction)}, {"Position", Grid(d.Position)}});
    root["DispenserData"] = dispensers;
    json belts = json::array();
    // Written as the enumeration's number, West as 3, because FromJson casts from a number.
    for (const bp::BeltData& b : BeltData)
        belts.push_back({{"Direction", static_cast<int32_t>(b.Direction)}, {"Position", Grid(b.Position)}});
    root["BeltData"] = belts;
    json hints = json::array();
    for (const Vector3Int& h : HintData)
        hints.push_back(Grid(h));
    root["HintData"] = hints;
    return root;
}

} // namespace bp
