#include "game/ui/SuccScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/utils/RandomTools.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"
#include "game/ui/ResultInterstitial.h"
#include "game/ui/RewardFlow.h"
#include "game/ui/UIText.h"

#include <string>

namespace bp {

void SuccScreen::Start() {
    GamePlay* game = GamePlay::Instance();
    // Read while the won level is still the current one: level 7 gives "Level 7 Passed!".
    if (LevelText && game) LevelText->SetText(FormatText("Level {0} Passed!", game->CurrentLevel()));
    if (Emoji && !SuccEmojiSprites.empty()) Emoji->SetSprite(RandomTools::PickRandomOne(SuccEmojiSprites));
}

void SuccScreen::OnPointerClick(engine::PointerEventData&) {
    ClickNextLevel();
}

void SuccScreen::ClickNextLevel() {
    if (m_leaving) return;
    m_leaving = true;
    // The bare this is enough in the lambda, because the same object is passed as the screen and
    // the step runs only while that stands.
    AfterResultInterstitial(this, [this] { NextLevel(); });
}

void SuccScreen::NextLevel() {
    GamePlay* game = GamePlay::Instance();
    if (!game) return;
    // A reward offer comes between the won level and the next; its screen leads on.
    if (RewardFlow::OfferAfterWin(game->CurrentLevel())) return;
    game->NextLevel();
}

void SuccScreen::RefreshScore() {
    GamePlay* game = GamePlay::Instance();
    if (!game) return;
    if (ScoreText) ScoreText->SetText(std::to_string(game->Score()));
    bool record = game->IsNewRecord;
    if (BestScoreText) {
        BestScoreText->GetGameObject()->SetActive(!record);
        // The label is hidden on a new record, so its text is filled in only when it shows.
        if (!record) BestScoreText->SetText(FormatText("Best Recod: {0}", Game::User().BestScore.Value()));
    }
    if (NewRecord) NewRecord->SetActive(record);
}

} // namespace bp
