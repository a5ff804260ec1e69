#include "app/sim/AutoPlayer.h"

#include "app/sim/BoardTouch.h"
#include "engine/render/Camera.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"

namespace bp::app {

void AutoPlayer::Frame(double now) {
    if (now < m_next) return;
    m_next = now + kInterval;
    GamePlay* game = GamePlay::Instance();
    if (!game || !game->GameCamera || !game->Stage || game->Stage->Buttons.empty()) return;
    const auto& buttons = game->Stage->Buttons;
    const ButtonPusherView* button = buttons[m_index++ % buttons.size()];
    if (!button || !button->Data) return;
    QueueCellTouch(button->Data->Position.X, button->Data->Position.Z, true);
    ++m_taps;
}

} // namespace bp::app
