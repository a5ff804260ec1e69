#pragma once
// The level layout file (StageData2/*.json) and the one set of rules every layout must meet before
// anything plays, solves or generates it: the game's board and the level tools both read layouts
// through here. Depends on the standard library and the JSON reader alone.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bp::levelformat {

struct Cell {
    int32_t X = 0, Y = 0, Z = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

inline Cell operator+(Cell a, Cell b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}

// The layout's records, under the names the game's board knows them by; the board, the rules
// model and the tools all hold these.
struct PusherData {
    int32_t Width = 1;
    int32_t Length = 1;
    Cell Direction;
    Cell Position;
};

struct DispenserData {
    Cell Direction;
    Cell Position; // kept in the layout; dispensed blocks start in their button's cell
};

struct ButtonData {
    int32_t Charges = 0;
    std::vector<PusherData> Pushers;
    std::vector<DispenserData> Dispensers;
    Cell Position;
};

struct PushableData {
    Cell Position;
    friend bool operator==(const PushableData&, const PushableData&) = default;
};

struct ConsumerData {
    int32_t Amount = 1;
    Cell Position;
};

struct BeltData {
    int32_t Direction = 0; // North 0, East 1, South 2, West 3, unlike the other records' vectors
    Cell Position;
};

// One level's layout, read-only while it is played.
struct LevelData {
    std::vector<levelformat::ButtonData> ButtonData;
    std::vector<levelformat::PushableData> PushablesData;
    std::vector<levelformat::ConsumerData> ConsumerData;
    std::vector<levelformat::DispenserData> DispenserData; // carried in the file, never played
    std::vector<levelformat::BeltData> BeltData;
    std::vector<Cell> HintData; // bare [x, y, z]
};

// What a layout may hold: coordinates the rules model's grid covers (the floor is 7 x 7 from the
// origin), pushes it models, and no more pieces than its state holds.
inline constexpr int32_t kCoordMin = -16;
inline constexpr int32_t kCoordMax = 47;
inline constexpr int32_t kMaxPushLength = 8; // a pusher's Width and Length: 1 to 8
inline constexpr int32_t kMaxBlocks = 32;    // blocks on the board and in every dispenser together
inline constexpr size_t kMaxButtons = 32;
inline constexpr size_t kMaxHoles = 16;
inline constexpr size_t kMaxBelts = 64;
inline constexpr size_t kMaxHints = 64;
inline constexpr size_t kMaxDispenserRecords = 64;
inline constexpr size_t kMaxPushersPerButton = 8; // two arms in each of the four directions
inline constexpr size_t kMaxDispensersPerButton = 4;
inline constexpr size_t kMaxFileBytes = size_t{256} * 1024;
// Blocks, buttons and pushers stand on one layer; a block that drops into a hole lies one below.
inline constexpr int32_t kBlockLayer = 1;
// A button's dispensers of one direction form one way out; the board holds at most this many.
inline constexpr size_t kMaxDispenserWays = 16;

// The message names the member and, where there is one, its value:
// "ButtonData[0].Pushers[1].Length is 9; expected an integer from 1 to 8".
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The direction vectors by index (North, East, South, West), and the index of a vector (-1 for
// any vector that is not one of the four).
Cell DirectionVector(int direction);
int DirectionIndex(Cell vector);

// The cells a button covers: its own, and the one East of it when two of its pushers face North
// (or two face South), else the one North of it when two face East (or two face West).
struct ButtonBody {
    int Count = 1;
    Cell Cells[2];
};
ButtonBody BodyOf(const ButtonData& button);

// Reads and checks a layout's text, or its parsed JSON; throws LayoutError.
LevelData ParseLayout(std::string_view text);
LevelData ReadLayout(const nlohmann::json& root);
// Checks a layout made in code against the same rules; throws LayoutError.
void Validate(const LevelData& layout);
// The file form: members in the order the records declare them, one record a line.
std::string LayoutToJson(const LevelData& layout);
// The text of a layout file, refused (LayoutError starting with the path) when it cannot be read,
// is not a regular file or holds more than kMaxFileBytes.
std::string ReadLayoutText(const std::string& path);
// ReadLayoutText, then ParseLayout; the error starts with the path.
LevelData LoadLayoutFile(const std::string& path);

} // namespace bp::levelformat
