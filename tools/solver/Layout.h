#pragma once
// A level layout as the tools read and write it: the records of a StageData2 JSON file, parsed here
// on their own so that the solver states the rules independently of the game's classes.

#include <stdexcept>
#include <string>
#include <vector>

namespace bp::tools {

struct GridPos {
    int X = 0, Y = 0, Z = 0;
    friend bool operator==(const GridPos&, const GridPos&) = default;
};

inline GridPos operator+(GridPos a, GridPos b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}

struct PusherRecord {
    int Width = 1;
    int Length = 1;
    GridPos Direction;
    GridPos Position;
};

struct DispenserRecord {
    GridPos Direction;
    GridPos Position;
};

struct ButtonRecord {
    int Charges = 0;
    std::vector<PusherRecord> Pushers;
    std::vector<DispenserRecord> Dispensers;
    GridPos Position;
};

struct HoleRecord {
    int Amount = 1;
    GridPos Position;
};

struct BeltRecord {
    int Direction = 0; // North 0, East 1, South 2, West 3
    GridPos Position;
};

struct Layout {
    std::vector<ButtonRecord> Buttons;
    std::vector<GridPos> Blocks;
    std::vector<HoleRecord> Holes;
    std::vector<DispenserRecord> Dispensers; // carried in the file, never read by the rules
    std::vector<BeltRecord> Belts;
    std::vector<GridPos> Hints;
};

class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The direction vectors by index (North, East, South, West) and back; -1 for any other vector.
GridPos DirectionVector(int direction);
int DirectionIndex(GridPos vector);

// Throws LayoutError naming the member that is malformed.
Layout ParseLayout(const std::string& json);
// Throws LayoutError naming the file.
Layout LoadLayout(const std::string& path);
// The file form: members in the order the game declares them, one record a line.
std::string LayoutToJson(const Layout& layout);
void SaveLayout(const Layout& layout, const std::string& path);

} // namespace bp::tools
