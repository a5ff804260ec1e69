#include "levelformat/LayoutFormat.h"

#include "fileio/SmallFile.h"

#include <nlohmann/json.hpp>

namespace bp::levelformat {

namespace {

using Json = nlohmann::json;

// Both ends belong to the range.
struct Range {
    int32_t Min, Max;
};
constexpr Range kCoord{kCoordMin, kCoordMax};
constexpr Range kPushSize{1, kMaxPushLength};
// A button may have no charges, whereas a hole's Amount below starts at 1.
constexpr Range kCharges{0, kMaxBlocks};
constexpr Range kAmount{1, kMaxBlocks};
constexpr Range kBeltDirection{0, 3};

// Does not return, which callers rely on: the code after a failed check may use the value without
// testing it again.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw LayoutError(where + " " + what);
}

// Keeps a quoted value to 40 characters at most: a longer dump is cut to 37 and given three dots.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    return text.size() <= 40 ? text : text.substr(0, 37) + "...";
}

std::string CellText(Cell c) {
    return "[" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ", " + std::to_string(c.Z) + "]";
}

std::string Expected(Range r) {
    return "expected an integer from " + std::to_string(r.Min) + " to " + std::to_string(r.Max);
}

void CheckRange(int32_t value, const std::string& where, Range r) {
    if (value < r.Min || value > r.Max) Fail(where, "is " + std::to_string(value) + "; " + Expected(r));
}

void CheckCell(Cell c, const std::string& where) {
    CheckRange(c.X, where + "[0]", kCoord);
    CheckRange(c.Y, where + "[1]", kCoord);
    CheckRange(c.Z, where + "[2]", kCoord);
}

void CheckLayer(Cell c, const std::string& where) {
    if (c.Y != kBlockLayer)
        Fail(where + "[1]",
             "is " + std::to_string(c.Y) + "; expected " + std::to_string(kBlockLayer) + ", the block layer");
}

// Accepts just the four unit steps in the x-z plane, so a zero vector, a diagonal or a step along
// y is refused.
void CheckDirection(Cell c, const std::string& where) {
    if (DirectionIndex(c) < 0)
        Fail(where, "is " + CellText(c) + "; expected one of [0, 0, 1], [1, 0, 0], [0, 0, -1], [-1, 0, 0]");
}

void CheckCount(size_t count, size_t max, const std::string& where) {
    if (count > max)
        Fail(where, "holds " + std::to_string(count) + " records; expected at most " + std::to_string(max));
}

// The root has an empty path, so its members are named without a leading dot: "" and BeltData give
// BeltData, while BeltData[1] and Position give BeltData[1].Position.
std::string At(const std::string& where, const char* key) {
    return where.empty() ? key : where + "." + key;
}
std::string Indexed(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// The number is range-checked as JSON holds it, so a 64-bit or unsigned value is refused, never
// narrowed.
int32_t ReadInt(const Json& value, const std::string& where, Range r) {
    bool inRange = false;
    // This test must come first, because nlohmann counts unsigned numbers as integers too, and
    // 18446744073709551615 read as int64_t would turn into -1.
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        // The upper bound is tested before the cast to int64_t, so only a value that fits is
        // converted.
        inRange = u <= static_cast<uint64_t>(r.Max) && static_cast<int64_t>(u) >= r.Min;
    } else if (value.is_number_integer())
        inRange = value.get<int64_t>() >= r.Min && value.get<int64_t>() <= r.Max;
    // A fraction, even 3.0, or a string passes neither branch above and is refused here as well.
    if (!inRange) Fail(where, "is " + Shown(value) + "; " + Expected(r));
    return static_cast<int32_t>(value.get<int64_t>());
}

// Null means that the key is absent. A key holding a JSON null counts as present and is refused by
// the reader of its value. The pointer refers into the object, which must outlive it.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& Required(const Json& object, const char* key, const std::string& where) {
    const Json* value = Member(object, key);
    if (!value) Fail(At(where, key), "is missing");
    return *value;
}

int32_t IntMember(const Json& object, const char* key, const std::string& where, Range r) {
    return ReadInt(Required(object, key, where), At(where, key), r);
}

Cell ReadCell(const Json& value, const std::string& where) {
    // The size is checked before the elements are indexed; the braces below then read x, y and z
    // in that order, so the first bad one is reported.
    if (!value.is_array() || value.size() != 3)
        Fail(where, "is " + Shown(value) + "; expected a grid position [x, y, z]");
    return {ReadInt(value[0], where + "[0]", kCoord), ReadInt(value[1], where + "[1]", kCoord),
            ReadInt(value[2], where + "[2]", kCoord)};
}

Cell CellMember(const Json& object, const char* key, const std::string& where) {
    return ReadCell(Required(object, key, where), At(where, key));
}

// An absent array reads as empty.
const Json& ArrayMember(const Json& object, const char* key, const std::string& where, size_t max) {
    // Static, because a reference to it is returned and has to outlive the call.
    static const Json empty = Json::array();
    const Json* value = Member(object, key);
    if (!value) return empty;
    if (!value->is_array()) Fail(At(where, key), "is " + Shown(*value) + "; expected an array");
    // Checked before the caller loops, so an oversized array is refused before any of its records
    // is read.
    CheckCount(value->size(), max, At(where, key));
    return *value;
}

const Json& Record(const Json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "is " + Shown(value) + "; expected an object");
    return value;
}

DispenserData ReadDispenser(const Json& value, const std::string& where) {
    const Json& d = Record(value, where);
    return {CellMember(d, "Direction", where), CellMember(d, "Position", where)};
}

// Blocks stop at button cells, so two buttons on one cell would make one obstacle of two buttons.
void CheckButtonCells(const std::vector<ButtonData>& buttons) {
    struct Owner {
        Cell At;
        size_t Index;
    };
    std::vector<Owner> owners;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ButtonBody body = BodyOf(buttons[i]);
        for (int c = 0; c < body.Count; ++c) {
            Cell cell = body.Cells[c];
            if (cell.X > kCoordMax || cell.Z > kCoordMax)
                Fail(Indexed("ButtonData", i),
                     "covers " + CellText(cell) + "; expected every coordinate from " +
                         std::to_string(kCoordMin) + " to " + std::to_string(kCoordMax));
            for (const Owner& o : owners)
                if (o.At == cell)
                    Fail(Indexed("ButtonData", i),
                         "shares the cell " + CellText(cell) + " with " + Indexed("ButtonData", o.Index));
            owners.push_back({cell, i});
        }
    }
}

void CheckDispenserWays(const std::vector<ButtonData>& buttons) {
    size_t ways = 0;
    for (const ButtonData& b : buttons) {
        bool seen[4] = {};
        for (const DispenserData& d : b.Dispensers)
            if (int dir = DirectionIndex(d.Direction); dir >= 0 && !seen[dir]) {
                seen[dir] = true;
                ++ways;
            }
    }
    if (ways > kMaxDispenserWays)
        Fail("ButtonData", "has " + std::to_string(ways) +
                               " dispenser ways (a button's dispensers of one direction); expected at most " +
                               std::to_string(kMaxDispenserWays));
}

using OrderedJson = nlohmann::ordered_json;

// Each record with its members in the order the record declares them.
OrderedJson RecordJson(Cell p) {
    return OrderedJson::array({p.X, p.Y, p.Z});
}

OrderedJson RecordJson(const DispenserData& d) {
    return {{"Direction", RecordJson(d.Direction)}, {"Position", RecordJson(d.Position)}};
}

OrderedJson RecordJson(const PusherData& p) {
    return {{"Width", p.Width},
            {"Length", p.Length},
            {"Direction", RecordJson(p.Direction)},
            {"Position", RecordJson(p.Position)}};
}

template <class T> OrderedJson ArrayJson(const std::vector<T>& records) {
    OrderedJson array = OrderedJson::array();
    for (const T& r : records)
        array.push_back(RecordJson(r));
    return array;
}

OrderedJson RecordJson(const ButtonData& b) {
    return {{"Charges", b.Charges},
            {"Pushers", ArrayJson(b.Pushers)},
            {"Dispensers", ArrayJson(b.Dispensers)},
            {"Position", RecordJson(b.Position)}};
}

OrderedJson RecordJson(const PushableData& p) {
    return {{"Position", RecordJson(p.Position)}};
}

OrderedJson RecordJson(const ConsumerData& h) {
    return {{"Amount", h.Amount}, {"Position", RecordJson(h.Position)}};
}

OrderedJson RecordJson(const BeltData& b) {
    return {{"Direction", b.Direction}, {"Position", RecordJson(b.Position)}};
}

// One member of the layout, one record a line, so that a diff of two layouts reads by record.
template <class T>
void WriteMember(std::string& out, const char* name, const std::vector<T>& records, bool last = false) {
    out += "  \"";
    out += name;
    out += "\": [";
    for (size_t i = 0; i < records.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += RecordJson(records[i]).dump();
    }
    out += records.empty() ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

} // namespace

// Consecutive numbers are quarter turns, so two steps on is the opposite way: 1 gives [1, 0, 0]
// and 3 gives [-1, 0, 0]. A number outside 0 to 3 gives the zero vector.
Cell DirectionVector(int direction) {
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

// The inverse of DirectionVector, found by trying its four results: [0, 0, -1] gives 2. The zero
// vector gives -1, since the loop stops before the default case.
int DirectionIndex(Cell v) {
    for (int d = 0; d < 4; ++d)
        if (DirectionVector(d) == v) return d;
    return -1;
}

ButtonBody BodyOf(const ButtonData& button) {
    int perDirection[4] = {};
    for (const PusherData& p : button.Pushers)
        if (int d = DirectionIndex(p.Direction); d >= 0) ++perDirection[d];
    ButtonBody body;
    body.Cells[0] = button.Position;
    if (perDirection[0] > 1 || perDirection[2] > 1) {
        body.Count = 2;
        body.Cells[1] = button.Position + DirectionVector(1);
    } else if (perDirection[1] > 1 || perDirection[3] > 1) {
        body.Count = 2;
        body.Cells[1] = button.Position + DirectionVector(0);
    }
    return body;
}

LevelData ReadLayout(const Json& root) {
    if (!root.is_object()) Fail("the layout", "is " + Shown(root) + "; expected one JSON object");
    LevelData layout;
    const Json& buttons = ArrayMember(root, "ButtonData", "", kMaxButtons);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const std::string where = Indexed("ButtonData", i);
        const Json& b = Record(buttons[i], where);
        ButtonData button;
        if (const Json* charges = Member(b, "Charges"))
            button.Charges = ReadInt(*charges, At(where, "Charges"), kCharges);
        const Json& pushers = ArrayMember(b, "Pushers", where, kMaxPushersPerButton);
        for (size_t k = 0; k < pushers.size(); ++k) {
            const std::string pw = Indexed(At(where, "Pushers"), k);
            const Json& p = Record(pushers[k], pw);
            button.Pushers.push_back({IntMember(p, "Width", pw, kPushSize),
                                      IntMember(p, "Length", pw, kPushSize), CellMember(p, "Direction", pw),
                                      CellMember(p, "Position", pw)});
        }
        const Json& dispensers = ArrayMember(b, "Dispensers", where, kMaxDispensersPerButton);
        for (size_t k = 0; k < dispensers.size(); ++k)
            button.Dispensers.push_back(ReadDispenser(dispensers[k], Indexed(At(where, "Dispensers"), k)));
        button.Position = CellMember(b, "Position", where);
        layout.ButtonData.push_back(std::move(button));
    }
    const Json& blocks = ArrayMember(root, "PushablesData", "", kMaxBlocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const std::string where = Indexed("PushablesData", i);
        layout.PushablesData.push_back({CellMember(Record(blocks[i], where), "Position", where)});
    }
    const Json& holes = ArrayMember(root, "ConsumerData", "", kMaxHoles);
    for (size_t i = 0; i < holes.size(); ++i) {
        const std::string where = Indexed("ConsumerData", i);
        const Json& h = Record(holes[i], where);
        layout.ConsumerData.push_back(
            {IntMember(h, "Amount", where, kAmount), CellMember(h, "Position", where)});
    }
    const Json& dispensers = ArrayMember(root, "DispenserData", "", kMaxDispenserRecords);
    for (size_t i = 0; i < dispensers.size(); ++i)
        layout.DispenserData.push_back(ReadDispenser(dispensers[i], Indexed("DispenserData", i)));
    const Json& belts = ArrayMember(root, "BeltData", "", kMaxBelts);
    for (size_t i = 0; i < belts.size(); ++i) {
        const std::string where = Indexed("BeltData", i);
        const Json& b = Record(belts[i], where);
        layout.BeltData.push_back(
            {IntMember(b, "Direction", where, kBeltDirection), CellMember(b, "Position", where)});
    }
    const Json& hints = ArrayMember(root, "HintData", "", kMaxHints);
    for (size_t i = 0; i < hints.size(); ++i)
        layout.HintData.push_back(ReadCell(hints[i], Indexed("HintData", i)));
    Validate(layout);
    return layout;
}

LevelData ParseLayout(std::string_view text) {
    if (text.size() > kMaxFileBytes)
        Fail("the layout", "is " + std::to_string(text.size()) + " bytes; expected at most " +
                               std::to_string(kMaxFileBytes));
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // nlohmann's message starts with its own tag, "[json.exception.parse_error.101] ".
        std::string reason = e.what();
        if (size_t tag = reason.find("] ");
            reason.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
            reason.erase(0, tag + 2);
        throw LayoutError("the layout is not JSON: " + reason);
    }
    return ReadLayout(root);
}

void Validate(const LevelData& layout) {
    CheckCount(layout.ButtonData.size(), kMaxButtons, "ButtonData");
    CheckCount(layout.PushablesData.size(), static_cast<size_t>(kMaxBlocks), "PushablesData");
    CheckCount(layout.ConsumerData.size(), kMaxHoles, "ConsumerData");
    CheckCount(layout.DispenserData.size(), kMaxDispenserRecords, "DispenserData");
    CheckCount(layout.BeltData.size(), kMaxBelts, "BeltData");
    CheckCount(layout.HintData.size(), kMaxHints, "HintData");
    int64_t totalBlocks = static_cast<int64_t>(layout.PushablesData.size());
    for (size_t i = 0; i < layout.ButtonData.size(); ++i) {
        const ButtonData& b = layout.ButtonData[i];
        const std::string where = Indexed("ButtonData", i);
        CheckRange(b.Charges, At(where, "Charges"), kCharges);
        CheckCell(b.Position, At(where, "Position"));
        CheckLayer(b.Position, At(where, "Position"));
        CheckCount(b.Pushers.size(), kMaxPushersPerButton, At(where, "Pushers"));
        CheckCount(b.Dispensers.size(), kMaxDispensersPerButton, At(where, "Dispensers"));
        for (size_t k = 0; k < b.Pushers.size(); ++k) {
            const PusherData& p = b.Pushers[k];
            const std::string pw = Indexed(At(where, "Pushers"), k);
            CheckRange(p.Width, At(pw, "Width"), kPushSize);
            CheckRange(p.Length, At(pw, "Length"), kPushSize);
            CheckDirection(p.Direction, At(pw, "Direction"));
            CheckCell(p.Position, At(pw, "Position"));
            CheckLayer(p.Position, At(pw, "Position"));
        }
        for (size_t k = 0; k < b.Dispensers.size(); ++k) {
            const std::string dw = Indexed(At(where, "Dispensers"), k);
            CheckDirection(b.Dispensers[k].Direction, At(dw, "Direction"));
            CheckCell(b.Dispensers[k].Position, At(dw, "Position"));
        }
        totalBlocks += int64_t(b.Charges) * static_cast<int64_t>(b.Dispensers.size());
    }
    if (totalBlocks > kMaxBlocks)
        Fail("PushablesData and the dispensers' Charges", "make " + std::to_string(totalBlocks) +
                                                              " blocks; expected at most " +
                                                              std::to_string(kMaxBlocks));
    CheckButtonCells(layout.ButtonData);
    CheckDispenserWays(layout.ButtonData);
    for (size_t i = 0; i < layout.PushablesData.size(); ++i) {
        CheckCell(layout.PushablesData[i].Position, At(Indexed("PushablesData", i), "Position"));
        CheckLayer(layout.PushablesData[i].Position, At(Indexed("PushablesData", i), "Position"));
    }
    for (size_t i = 0; i < layout.ConsumerData.size(); ++i) {
        const std::string where = Indexed("ConsumerData", i);
        CheckRange(layout.ConsumerData[i].Amount, At(where, "Amount"), kAmount);
        CheckCell(layout.ConsumerData[i].Position, At(where, "Position"));
    }
    for (size_t i = 0; i < layout.DispenserData.size(); ++i) {
        const std::string where = Indexed("DispenserData", i);
        CheckDirection(layout.DispenserData[i].Direction, At(where, "Direction"));
        CheckCell(layout.DispenserData[i].Position, At(where, "Position"));
    }
    for (size_t i = 0; i < layout.BeltData.size(); ++i) {
        const std::string where = Indexed("BeltData", i);
        CheckRange(layout.BeltData[i].Direction, At(where, "Direction"), kBeltDirection);
        CheckCell(layout.BeltData[i].Position, At(where, "Position"));
    }
    for (size_t i = 0; i < layout.HintData.size(); ++i)
        CheckCell(layout.HintData[i], Indexed("HintData", i));
}

std::string LayoutToJson(const LevelData& layout) {
    std::string out = "{\n";
    WriteMember(out, "ButtonData", layout.ButtonData);
    WriteMember(out, "PushablesData", layout.PushablesData);
    WriteMember(out, "ConsumerData", layout.ConsumerData);
    WriteMember(out, "DispenserData", layout.DispenserData);
    WriteMember(out, "BeltData", layout.BeltData);
    WriteMember(out, "HintData", layout.HintData, true);
    out += "}\n";
    return out;
}

std::string ReadLayoutText(const std::string& path) {
    fileio::SmallFile file = fileio::ReadSmallFile(path, kMaxFileBytes);
    if (!file.Read()) throw LayoutError(path + ": " + file.Problem);
    return std::move(file.Text);
}

LevelData LoadLayoutFile(const std::string& path) {
    std::string text = ReadLayoutText(path);
    try {
        return ParseLayout(text);
    } catch (const LayoutError& e) {
        throw LayoutError(path + ": " + e.what());
    }
}

} // namespace bp::levelformat
