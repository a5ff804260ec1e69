#include "tools/solver/Layout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bp::tools {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw LayoutError(where + ": " + what);
}

int ReadInt(const Json& object, const char* key, const std::string& where, int fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number_integer()) Fail(where + "." + key, "expected an integer");
    return it->get<int>();
}

GridPos ReadPos(const Json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) Fail(where, "expected an array [x, y, z]");
    for (const Json& c : value)
        if (!c.is_number_integer()) Fail(where, "expected integer coordinates");
    return {value[0].get<int>(), value[1].get<int>(), value[2].get<int>()};
}

GridPos ReadPosMember(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) Fail(where, std::string("missing \"") + key + "\"");
    return ReadPos(*it, where + "." + key);
}

// Absent arrays read as empty, as the game's reader leaves a missing member at its default.
const Json& ReadArray(const Json& object, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) Fail(where + "." + key, "expected an array");
    return *it;
}

std::string Indexed(const std::string& where, const char* key, size_t i) {
    return where + "." + key + "[" + std::to_string(i) + "]";
}

DispenserRecord ReadDispenser(const Json& v, const std::string& where) {
    if (!v.is_object()) Fail(where, "expected an object");
    return {ReadPosMember(v, "Direction", where), ReadPosMember(v, "Position", where)};
}

OrderedJson PosJson(GridPos p) {
    return OrderedJson::array({p.X, p.Y, p.Z});
}

OrderedJson DispenserJson(const DispenserRecord& d) {
    OrderedJson j;
    j["Direction"] = PosJson(d.Direction);
    j["Position"] = PosJson(d.Position);
    return j;
}

} // namespace

GridPos DirectionVector(int direction) {
    switch (direction) {
    case 0:
        return {0, 0, 1};
    case 1:
        return {1, 0, 0};
    case 2:
        return {0, 0, -1};
    case 3:
        return {-1, 0, 0};
    default:
        return {0, 0, 0};
    }
}

int DirectionIndex(GridPos v) {
    for (int d = 0; d < 4; ++d)
        if (DirectionVector(d) == v) return d;
    return -1;
}

Layout ParseLayout(const std::string& text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw LayoutError(std::string("not JSON: ") + e.what());
    }
    if (!root.is_object()) Fail("layout", "expected one JSON object");
    Layout layout;
    const std::string top = "layout";

    const Json& buttons = ReadArray(root, "ButtonData", top);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Json& b = buttons[i];
        const std::string where = Indexed(top, "ButtonData", i);
        if (!b.is_object()) Fail(where, "expected an object");
        ButtonRecord button;
        button.Charges = ReadInt(b, "Charges", where, 0);
        button.Position = ReadPosMember(b, "Position", where);
        const Json& pushers = ReadArray(b, "Pushers", where);
        for (size_t k = 0; k < pushers.size(); ++k) {
            const Json& p = pushers[k];
            const std::string pw = Indexed(where, "Pushers", k);
            if (!p.is_object()) Fail(pw, "expected an object");
            button.Pushers.push_back({ReadInt(p, "Width", pw, 0), ReadInt(p, "Length", pw, 0),
                                      ReadPosMember(p, "Direction", pw), ReadPosMember(p, "Position", pw)});
        }
        const Json& dispensers = ReadArray(b, "Dispensers", where);
        for (size_t k = 0; k < dispensers.size(); ++k)
            button.Dispensers.push_back(ReadDispenser(dispensers[k], Indexed(where, "Dispensers", k)));
        layout.Buttons.push_back(std::move(button));
    }
    const Json& blocks = ReadArray(root, "PushablesData", top);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const std::string where = Indexed(top, "PushablesData", i);
        if (!blocks[i].is_object()) Fail(where, "expected an object");
        layout.Blocks.push_back(ReadPosMember(blocks[i], "Position", where));
    }
    const Json& holes = ReadArray(root, "ConsumerData", top);
    for (size_t i = 0; i < holes.size(); ++i) {
        const std::string where = Indexed(top, "ConsumerData", i);
        if (!holes[i].is_object()) Fail(where, "expected an object");
        layout.Holes.push_back(
            {ReadInt(holes[i], "Amount", where, 0), ReadPosMember(holes[i], "Position", where)});
    }
    const Json& dispensers = ReadArray(root, "DispenserData", top);
    for (size_t i = 0; i < dispensers.size(); ++i)
        layout.Dispensers.push_back(ReadDispenser(dispensers[i], Indexed(top, "DispenserData", i)));
    const Json& belts = ReadArray(root, "BeltData", top);
    for (size_t i = 0; i < belts.size(); ++i) {
        const std::string where = Indexed(top, "BeltData", i);
        if (!belts[i].is_object()) Fail(where, "expected an object");
        layout.Belts.push_back(
            {ReadInt(belts[i], "Direction", where, 0), ReadPosMember(belts[i], "Position", where)});
    }
    const Json& hints = ReadArray(root, "HintData", top);
    for (size_t i = 0; i < hints.size(); ++i)
        layout.Hints.push_back(ReadPos(hints[i], Indexed(top, "HintData", i)));
    return layout;
}

Layout LoadLayout(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LayoutError(path + ": cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return ParseLayout(text.str());
    } catch (const LayoutError& e) {
        throw LayoutError(path + ": " + e.what());
    }
}

std::string LayoutToJson(const Layout& layout) {
    std::string out = "{\n";
    auto member = [&out](const char* name, const std::vector<OrderedJson>& records, bool last) {
        out += "  \"";
        out += name;
        out += "\": [";
        for (size_t i = 0; i < records.size(); ++i) {
            out += i == 0 ? "\n    " : ",\n    ";
            out += records[i].dump();
        }
        out += records.empty() ? "]" : "\n  ]";
        out += last ? "\n" : ",\n";
    };
    std::vector<OrderedJson> records;
    for (const ButtonRecord& b : layout.Buttons) {
        OrderedJson j;
        j["Charges"] = b.Charges;
        j["Pushers"] = OrderedJson::array();
        for (const PusherRecord& p : b.Pushers) {
            OrderedJson pj;
            pj["Width"] = p.Width;
            pj["Length"] = p.Length;
            pj["Direction"] = PosJson(p.Direction);
            pj["Position"] = PosJson(p.Position);
            j["Pushers"].push_back(pj);
        }
        j["Dispensers"] = OrderedJson::array();
        for (const DispenserRecord& d : b.Dispensers)
            j["Dispensers"].push_back(DispenserJson(d));
        j["Position"] = PosJson(b.Position);
        records.push_back(j);
    }
    member("ButtonData", records, false);
    records.clear();
    for (GridPos p : layout.Blocks) {
        OrderedJson j;
        j["Position"] = PosJson(p);
        records.push_back(j);
    }
    member("PushablesData", records, false);
    records.clear();
    for (const HoleRecord& h : layout.Holes) {
        OrderedJson j;
        j["Amount"] = h.Amount;
        j["Position"] = PosJson(h.Position);
        records.push_back(j);
    }
    member("ConsumerData", records, false);
    records.clear();
    for (const DispenserRecord& d : layout.Dispensers)
        records.push_back(DispenserJson(d));
    member("DispenserData", records, false);
    records.clear();
    for (const BeltRecord& b : layout.Belts) {
        OrderedJson j;
        j["Direction"] = b.Direction;
        j["Position"] = PosJson(b.Position);
        records.push_back(j);
    }
    member("BeltData", records, false);
    records.clear();
    for (GridPos p : layout.Hints)
        records.push_back(PosJson(p));
    member("HintData", records, true);
    out += "}\n";
    return out;
}

void SaveLayout(const Layout& layout, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw LayoutError(path + ": cannot write");
    out << LayoutToJson(layout);
    if (!out) throw LayoutError(path + ": write failed");
}

} // namespace bp::tools
