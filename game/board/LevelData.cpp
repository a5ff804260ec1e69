#include "game/board/LevelData.h"

#include "engine/resources/Json.h"

#include <nlohmann/json.hpp>

namespace bp {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
    throw engine::AssetError(std::string(source), what);
}

Vector3Int ReadGrid(const json& j, std::string_view source, const char* field) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number_integer() || !j[1].is_number_integer() ||
        !j[2].is_number_integer())
        Fail(source, std::string("'") + field + "' is not a grid position [x, y, z]");
    return {j[0].get<int32_t>(), j[1].get<int32_t>(), j[2].get<int32_t>()};
}

Vector3Int GridField(const json& obj, std::string_view source, const char* field) {
    auto it = obj.find(field);
    return it == obj.end() ? Vector3Int{} : ReadGrid(*it, source, field);
}

int32_t IntField(const json& obj, std::string_view source, const char* field) {
    auto it = obj.find(field);
    if (it == obj.end()) return 0;
    if (!it->is_number_integer()) Fail(source, std::string("'") + field + "' is not an integer");
    return it->get<int32_t>();
}

const json& ArrayField(const json& obj, std::string_view source, const char* field) {
    static const json empty = json::array();
    auto it = obj.find(field);
    if (it == obj.end() || it->is_null()) return empty;
    if (!it->is_array()) Fail(source, std::string("'") + field + "' is not an array");
    return *it;
}

void RequireObject(const json& j, std::string_view source, const char* what) {
    if (!j.is_object()) Fail(source, std::string(what) + " is not an object");
}

json Grid(const Vector3Int& v) {
    return json::array({v.x, v.y, v.z});
}

} // namespace

std::shared_ptr<LevelData> LevelData::FromJson(const json& root, std::string_view source) {
    RequireObject(root, source, "the layout");
    auto level = std::make_shared<LevelData>();
    for (const json& b : ArrayField(root, source, "ButtonData")) {
        RequireObject(b, source, "a ButtonData record");
        bp::ButtonData button;
        button.Charges = IntField(b, source, "Charges");
        for (const json& p : ArrayField(b, source, "Pushers")) {
            RequireObject(p, source, "a PusherData record");
            button.Pushers.push_back({IntField(p, source, "Width"), IntField(p, source, "Length"),
                                      GridField(p, source, "Direction"), GridField(p, source, "Position")});
        }
        for (const json& d : ArrayField(b, source, "Dispensers")) {
            RequireObject(d, source, "a DispenserData record");
            button.Dispensers.push_back(
                {GridField(d, source, "Direction"), GridField(d, source, "Position")});
        }
        button.Position = GridField(b, source, "Position");
        level->ButtonData.push_back(std::move(button));
    }
    for (const json& p : ArrayField(root, source, "PushablesData")) {
        RequireObject(p, source, "a PushableData record");
        level->PushablesData.push_back({GridField(p, source, "Position")});
    }
    for (const json& c : ArrayField(root, source, "ConsumerData")) {
        RequireObject(c, source, "a ConsumerData record");
        level->ConsumerData.push_back({IntField(c, source, "Amount"), GridField(c, source, "Position")});
    }
    for (const json& d : ArrayField(root, source, "DispenserData")) {
        RequireObject(d, source, "a DispenserData record");
        level->DispenserData.push_back({GridField(d, source, "Direction"), GridField(d, source, "Position")});
    }
    for (const json& b : ArrayField(root, source, "BeltData")) {
        RequireObject(b, source, "a BeltData record");
        level->BeltData.push_back(
            {static_cast<Direction>(IntField(b, source, "Direction")), GridField(b, source, "Position")});
    }
    for (const json& h : ArrayField(root, source, "HintData"))
        level->HintData.push_back(ReadGrid(h, source, "HintData"));
    return level;
}

std::shared_ptr<LevelData> LevelData::Parse(std::string_view text, std::string_view source) {
    return FromJson(engine::ParseJson(text, source), source);
}

json LevelData::ToJson() const {
    json root = json::object();
    json buttons = json::array();
    for (const bp::ButtonData& b : ButtonData) {
        json pushers = json::array(), dispensers = json::array();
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
