#pragma once
// What the controller shows of play, owned by the flow and implemented by the screens: the HUD
// (level, progress, score, its entry and closing animations, the tutorial hand) and the screens of
// a level's phases. The screens register their view with GamePlay::SetView; without one the
// controller plays on unseen.

#include <cstdint>

namespace bp {

class Guide;

class PlayView {
public:
    virtual ~PlayView() = default;

    // The tutorial hand on the HUD, or null.
    virtual Guide* TutorialHand() const = 0;
    virtual void SetProgresss(float progress) = 0;
    virtual void SetScore(int score) = 0;
    // An attempt begins: the HUD and the touch pad on, the main screen off, the pop-ups gone; the
    // HUD shows the level, progress and score, plays its entry animation and decides the skip offer.
    virtual void ShowAttempt(int32_t level, float progress, int32_t score) = 0;
    // The next attempt's HUD plays its entry animation from its beginning.
    virtual void PlayEntryFromStart() = 0;
    // The level ended: the HUD's offers hide, the touch pad and the main screen go off, the pop-ups go.
    virtual void ShowLevelEnd() = 0;
    // The HUD's closing animation, played during the level's end.
    virtual void CloseHud() = 0;
    virtual void ShowSuccScreen() = 0;
    virtual void ShowFailUI() = 0;
};

} // namespace bp
