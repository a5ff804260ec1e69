#pragma once
// The success screen: "Level N Passed!" with the won level and a random happy face; the next
// button or a tap anywhere leads to the next level, after an interstitial when one is allowed.

#include "engine/engine_fwd.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/UIScreen.h"

#include <memory>
#include <vector>

namespace bp {

class SuccScreen : public UISingletonScreen<SuccScreen>, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Label> LevelText;
    engine::Ref<engine::Label> ScoreText;
    engine::Ref<engine::Label> BestScoreText;
    engine::Ref<engine::GameObject> NewRecord;
    engine::Ref<engine::Image> Emoji;
    std::vector<std::shared_ptr<const engine::Sprite>> SuccEmojiSprites;

    void ClickNextLevel();
    void NextLevel();
    void RefreshScore();
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Start() override;

private:
    // The way on is taken once: a second tap while an interstitial runs does nothing.
    bool m_leaving = false;
};

} // namespace bp
