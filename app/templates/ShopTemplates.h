#pragma once
// The shop panel, built by code: the garage card with the car view, two pages of nine skin
// cells, page arrows and dots, a buy button per page (Buy100Button, Buy1000Button), a close
// button, and the turning car on a stage of its own far from the board. The HUD's skin button
// opens it.

#include "engine/engine_fwd.h"

namespace bp {
class GameScreen;
class ShopScreen;
} // namespace bp

namespace bp::app {

// Prices of the random unlocks by purchase count, per page.
inline constexpr int kPage1Costs[9] = {100, 150, 200, 250, 300, 350, 400, 450, 500};
inline constexpr int kPage2Costs[9] = {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800};

// Built under the canvas, hidden; `hud`'s skin button shows it.
ShopScreen* BuildShopPanel(engine::Transform* canvas, GameScreen* hud);

} // namespace bp::app
