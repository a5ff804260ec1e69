#pragma once
// The in-game display: the level label, the progress widget, the reset, pause, settings and
// skin buttons, the skip-level offer backed by a rewarded video, and the tutorial hand. Its
// animator's "Show" (entry), "Close" (closing, played by the level's end) and "Retry" (layer 2)
// clips are the visual transitions of the level flow.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"
#include "game/flow/CameraFit.h"
#include "game/flow/HintProvider.h"

namespace engine {
class SafeArea;
}

namespace bp {

class Guide;
class ProgressUI;

class GameScreen : public engine::Component {
public:
    engine::Ref<engine::Label> LevelText;
    engine::Ref<ProgressUI> Progress;
    engine::Ref<engine::GameObject> SkipButton;
    engine::Ref<bp::Guide> Guide;
    engine::Ref<engine::Animator> Anim;
    // When true, the next level start plays the entry animation from its beginning. Per game:
    // each World starts it false.
    static bool& NeedShowAnim();
    // Looks disabled while a won level's end runs, since a reset then does nothing.
    engine::Ref<engine::Button> ResetButton;
    // The hint (from level 4): the next button of a shortest win from where the player is, shown
    // with the tutorial hand. The search runs first; a button found is behind a rewarded video
    // when advertising is on and one is ready, "no way to win" is always free.
    engine::Ref<engine::GameObject> HintButton;
    // Takes back the last press; looks disabled while there is none to take back, while blocks
    // move and once the level has ended.
    engine::Ref<engine::Button> UndoButton;
    // The HUD's two bands: everything of the HUD but the hand and the no-way note lives inside
    // one of them, and the board is fitted to what they leave between them. Their area keeps
    // inside the device's safe area and above the banner while one shows. On a landscape screen
    // they stand as columns left and right of the board.
    engine::Ref<engine::RectTransform> TopBand, BottomBand;
    engine::Ref<engine::SafeArea> BandArea;
    // How far the bands reach into the screen from its edges, in screen pixels: a band wider
    // than tall from the top or bottom edge nearer to it, a column from the left or right one
    // (and the strips above and below a column, as the banner, from the top and bottom).
    HudInsets BandReach() const;
    // Shown, with the hand on the reset button, when the level can no longer be won.
    engine::Ref<engine::GameObject> NoWayNote;
    static constexpr const char* kNoWayText = "No way to win from here";

    void SetLevel(int lv);
    void SetProgresss(float p);
    void SetScore(int) {}
    void SetArriveNum(const std::string&) {}
    void OnGameStart();
    void OnGameFinished();
    void UpdateSkipButton();
    void OnClickSkip();
    void OnClickReset();
    void OnClickSkin();
    void OnClickHint();
    void OnClickUndo();
    void UpdateHintButton();
    // A hint asked for and not yet shown (waiting for the board to rest or for the search).
    bool IsHintPending() const { return m_hintWanted || m_hints.IsBusy(); }
    const HintProvider& Hints() const { return m_hints; }
    void OnScoreChanged();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    // The throttle's routine stops with the object; the next tick must not wait for it.
    void OnDisable() override { cor = 0; }

private:
    engine::Routine ScoreThrottleCo();

    void ClearHint();
    // What the search found: shown at once, or after a watched video.
    void OnHintFound(const HintAnswer& answer);
    void ShowHintAnswer(const HintAnswer& answer);
    // Where the reset button's middle lies, in the terms the hand points in.
    engine::Vector2 ResetButtonScreenPoint() const;

    HintProvider m_hints;
    bool m_hintWanted = false; // asked for: search once the board rests
    bool m_hintShown = false;  // the hand points at a hinted button
    int m_hintAttempt = 0;     // moves on with every clearing, so a late video finds a new board
    float m_lastClickSkipTime = 0;
    float m_lastCheckVideoTime = 0;
    engine::RoutineId cor = 0;
};

} // namespace bp
