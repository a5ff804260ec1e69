/*
 * Shows how a level ended and turns a tap into the next level or a restart, according to the
 * outcome that Show stored.
 */
#include "game/ui/ResultPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/flow/GamePlay.h"

#include <string>

namespace bp {

void ResultPrompt::Show(bool success, int level) {
    m_success = success;
    if (Text)
        Text->SetText(success ? "Level " + std::to_string(level) + " cleared!"
                              : std::string("Tap to try again"));
    GetGameObject()->SetActive(true);
}

void ResultPrompt::Hide() {
    GetGameObject()->SetActive(false);
}

void ResultPrompt::OnPointerClick(engine::PointerEventData&) {
    GamePlay* game = GamePlay::Instance();
    // Hiding comes first, so the prompt closes even without a game and a Show made during
    // NextLevel or Restart is not undone.
    Hide();
    if (!game) return;
    if (m_success)
        game->NextLevel();
    else
        game->Restart();
}

} // namespace bp
