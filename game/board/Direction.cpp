/*
 * Converts directions through one table, read forward by index and backward by search.
 */
#include "game/board/Direction.h"

namespace bp {

namespace {
// Indexed by the enumeration's values, so the order must stay North, East, South, West.
constexpr Vector3Int kVectors[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
}

const char* DirectionName(Direction d) {
    switch (d) {
    case Direction::North:
        return "North";
    case Direction::East:
        return "East";
    case Direction::South:
        return "South";
    case Direction::West:
        return "West";
    }
    return "Invalid";
}

Direction DirectionExt::ToDirection(const Vector3Int& v) {
    for (int i = 0; i < 4; ++i)
        if (kVectors[i] == v) return static_cast<Direction>(i);
    return Direction::North;
}

Vector3Int DirectionExt::ToVector3Int(Direction d) {
    int i = static_cast<int>(d);
    // The range test guards the array, since the int32_t overload casts any number: 1 gives (1, 0,
    // 0), 4 gives the zero vector.
    return i >= 0 && i < 4 ? kVectors[i] : Vector3Int{0, 0, 0};
}

} // namespace bp
