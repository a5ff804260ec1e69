#pragma once
// The fail screen: a random sad face, a restart (button or a tap anywhere) that plays the
// screen's "Close" clip and replays the level, and a revive offer: watch a rewarded video and
// play on from the board as it was. A failed video request shows the NetworkFail notice.

#include "engine/core/Routine.h"
#include "engine/engine_fwd.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/UIScreen.h"

#include <memory>
#include <vector>

namespace bp {

class FailScreen : public UISingletonScreen<FailScreen>, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::Image> Emoji;
    std::vector<std::shared_ptr<const engine::Sprite>> FailEmojiSprites;
    engine::Ref<engine::GameObject> NetworkFail;
    engine::Ref<engine::GameObject> BtnNoThanks;

    void ClickRestart();
    void ClickNoThanks();
    void ClickVideoRevive();
    void Restart();
    // The end of the "Close" clip.
    void OnCloseAnimEnd();
    void Show(bool) {}
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Start() override;

private:
    engine::Routine AfterVideoCo(bool rewarded, int level);

    // Each way out is taken once: a second tap while an advert or the closing clip runs, or a
    // second revive while a video is on its way, does nothing.
    bool m_closing = false;
    bool m_reviving = false;
};

} // namespace bp
