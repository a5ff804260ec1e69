/*
 * Projects board cells through the game camera and pushes the resulting screen points into the
 * input queue as pointer events.
 */
#include "app/sim/BoardTouch.h"

#include "engine/render/Camera.h"
#include "game/flow/GamePlay.h"

namespace bp::app {

engine::Vector2 ScreenPointOfCell(int x, int z) {
    GamePlay* game = GamePlay::Instance();
    if (!game || !game->GameCamera) return {};
    engine::Vector3 p = game->GameCamera->WorldToScreenPoint({float(x), 1.f, float(z)});
    return {p.x, p.y};
}

void QueuePointer(engine::PointerEvent::Type type, engine::Vector2 at) {
    engine::Input::Push(engine::PointerEvent{type, at, 0});
}

void QueueCellTouch(int x, int z, bool release) {
    engine::Vector2 p = ScreenPointOfCell(x, z);
    QueuePointer(engine::PointerEvent::Type::Down, p);
    // Both events use the one point computed above, so a tap has no movement between down and up.
    if (release) QueuePointer(engine::PointerEvent::Type::Up, p);
}

} // namespace bp::app
