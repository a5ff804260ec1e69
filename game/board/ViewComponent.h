#pragma once
// The bases of the board's views: every piece the board lays (buttons, blocks, holes, belts, floor
// tiles) is a ViewComponent; the pieces that stand on a cell and may be pressed or pushed (buttons
// and blocks) are LevelObjectViews.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace bp {

using engine::GameObject;
using engine::Vector3Int;

class ViewComponent : public engine::Component {};

class LevelObjectView : public ViewComponent {};

// A floor tile: the board lays one on every cell that no hole takes.
class FloorView : public ViewComponent {};

} // namespace bp
