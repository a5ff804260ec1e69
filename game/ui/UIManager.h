#pragma once
// The screen manager: the game's UI canvas with its two permanent screens (main screen and
// HUD), the board's touch pad, and the pop-up layer into which the transient screens (success,
// fail, pause, tutorial overlay, rewards) are instantiated from their templates. Showing one of
// the three phase layouts (hall, game, result) always clears the pop-up layer. It is the
// controller's view of play.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/engine_fwd.h"
#include "framework/core/SceneSingleton.h"
#include "game/flow/PlayView.h"

namespace bp {

class CoinUI;
class GameScreen;
class MainScreen;
class SkinReward;
class TouchPad;

class UIManager : public SceneSingleton<UIManager>, public PlayView {
public:
    // Scene references, in the order the scene sets them.
    engine::Ref<bp::CoinUI> CoinUi;
    engine::Ref<engine::RectTransform> Popup;
    engine::Ref<bp::MainScreen> MainScreen;
    engine::Ref<bp::GameScreen> GameScreen;
    engine::Ref<bp::TouchPad> TouchPad;
    engine::TemplateRef GuideScreenTemplate;
    engine::TemplateRef SuccScreenTemplate;
    engine::TemplateRef FailScreenTemplate;
    engine::TemplateRef PausedScreenTemplate;
    engine::TemplateRef SkinRewardTemplate;
    engine::TemplateRef CoinRewardTemplate;
    engine::TemplateRef ParkingScreenTemplate;

    void ShowHallUI();
    void ShowGameUI();
    void ShowResultUI();
    void ShowFailUI() override;
    void ShowSuccScreen() override;
    void ShowPausedScreen();
    void ShowGuideScreen();
    // Always a new copy (a second request opens a second screen); the new skin reward screen.
    bp::SkinReward* ShowSkinReward();
    void ShowCoinReward();
    void ShowParkingScreen();
    void ShowReviveUI() {}
    void SetScore(int score) override;
    void SetProgresss(float p) override;
    void ResetGameScreen(int levelNum, float progress, int score);

    // The rest of the controller's view: the HUD's part in a level's start and end.
    Guide* TutorialHand() const override;
    void ShowAttempt(int32_t level, float progress, int32_t score) override;
    void PlayEntryFromStart() override;
    void ShowLevelEnd() override;
    void CloseHud() override;

    // Which result screen was asked for last ("" while playing): read by tests and the runner.
    const char* ResultShown() const { return m_result; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::GameObject* ShowPopup(const engine::TemplateRef& tmpl);
    void ClearPopups();
    void SetActive(engine::Component* c, bool on);

    const char* m_result = "";
};

} // namespace bp
