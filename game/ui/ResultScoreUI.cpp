/*
 * Fills the score labels from the running game and the player record, showing either the best
 * score or the record badge.
 */
#include "game/ui/ResultScoreUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"

#include <string>

namespace bp {

void ResultScoreUI::Refresh() {
    GamePlay* game = GamePlay::Instance();
    // Without a game the labels and the badge stay as they were.
    if (!game) return;
    if (ScoreText) ScoreText->SetText(std::to_string(game->Score()));
    if (BestScoreText)
        BestScoreText->SetText("Best score: " + std::to_string(Game::User().BestScore.Value()));
    bool record = game->IsNewRecord;
    if (BestScoreText) BestScoreText->GetGameObject()->SetActive(!record);
    if (NewRecord) NewRecord->SetActive(record);
}

} // namespace bp
