#pragma once
// What a player sees of the screens, for the scenario runner: the UI elements shown now (active,
// with a rectangle on the screen and not faded out), found by object name or by the end of
// their path ("Bottom/ResetButton"), the elements a tap can reach, the labels' texts and the
// names of the screens and pop-ups that are up.

#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace bp::app {

// The object path from the canvas's root ("Canvas/GameScreen/Bottom/ResetButton").
std::string UiPath(const engine::Transform* t);
// The topmost shown element whose name or path ending is `name`, or null.
engine::Transform* FindShown(std::string_view name);
// The screen point (pixels, origin bottom-left) at the centre of a UI element.
engine::Vector2 CentreOf(const engine::Transform* t);
// The screen rectangle (pixels, origin bottom-left) of the topmost shown element of that name.
std::optional<engine::Rect> ShownRect(std::string_view name);
// The screen rectangle around the board in play: its 7 x 7 floor from the tiles' feet to the top
// of a block standing on them, as the game camera sees it; none without a camera fitted to it.
std::optional<engine::Rect> BoardRect();
// The names of the clickable elements (buttons and full-screen tap handlers) a tap reaches now,
// back to front.
std::vector<std::string> ReachableNames();
// The text of every shown label, back to front.
std::vector<std::string> ShownTexts();
// The shown screens and pop-ups: GameScreen, MainScreen, SettingMenu (while open), the pop-ups
// by their screen's name, and the skin panel.
std::vector<std::string> ShownScreens();

} // namespace bp::app
