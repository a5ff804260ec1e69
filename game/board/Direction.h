#pragma once
// The four push directions of the board and their conversions to and from grid vectors.

#include "engine/math/Vector.h"

#include <cstdint>

namespace bp {

using engine::Vector2Int;
using engine::Vector3Int;

enum class Direction : int32_t { North = 0, East = 1, South = 2, West = 3 };

const char* DirectionName(Direction d);

class DirectionExt {
public:
    // The first of North, East, South, West equal to the vector; North for any other vector.
    static Direction ToDirection(const Vector3Int& v);
    // The grid vector of a direction; (0, 0, 0) for a value outside 0..3.
    static Vector3Int ToVector3Int(Direction d);
    static Vector3Int ToVector3Int(int32_t d) { return ToVector3Int(static_cast<Direction>(d)); }
};

} // namespace bp
