/*
 * Passes each press, release and drag on to the live controller within the same call; while there
 * is none, the touch is dropped.
 */
#include "game/flow/TouchPad.h"

#include "game/flow/GamePlay.h"

namespace bp {

void TouchPad::OnPointerDown(engine::PointerEventData& e) {
    if (GamePlay* game = GamePlay::Instance()) game->OnPointerDown(e);
}

void TouchPad::OnPointerUp(engine::PointerEventData& e) {
    if (GamePlay* game = GamePlay::Instance()) game->OnPointerUp(e);
}

void TouchPad::OnDrag(engine::PointerEventData& e) {
    if (GamePlay* game = GamePlay::Instance()) game->OnDrag(e);
}

} // namespace bp
