#pragma once
// A level layout as the tools read and write it: the records of a StageData2 JSON file and the
// layout rules, both the ones the game reads layouts by (levelformat/), so the tools never accept a
// layout the game refuses; the movement rules are the rules model's (rules/).

#include "levelformat/LayoutFormat.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace bp::tools {

using GridPos = levelformat::Cell;
using levelformat::BeltData;
using levelformat::ButtonData;
using levelformat::ConsumerData;
using levelformat::DispenserData;
using levelformat::PushableData;
using levelformat::PusherData;
using Layout = levelformat::LevelData;
using LayoutError = levelformat::LayoutError;

// The direction vectors by index (North, East, South, West) and back; -1 for any other vector.
using levelformat::DirectionIndex;
using levelformat::DirectionVector;

// Throws LayoutError naming the member that is malformed or out of range, and its value.
using levelformat::ParseLayout;
// Throws LayoutError naming the file; refuses a directory or a file over the size cap unread.
inline Layout LoadLayout(const std::string& path) {
    return levelformat::LoadLayoutFile(path);
}
using levelformat::LayoutToJson;
void SaveLayout(const Layout& layout, const std::string& path);

} // namespace bp::tools
