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
using PusherRecord = levelformat::Pusher;
using DispenserRecord = levelformat::Dispenser;
using ButtonRecord = levelformat::Button;
using HoleRecord = levelformat::Hole;
using BeltRecord = levelformat::Belt;
using Layout = levelformat::Layout;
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
// The file form: members in the order the game declares them, one record a line.
std::string LayoutToJson(const Layout& layout);
void SaveLayout(const Layout& layout, const std::string& path);

} // namespace bp::tools
