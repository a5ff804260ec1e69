#include "game/ui/UIManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/TransformExtension.h"
#include "game/flow/GamePlay.h"
#include "game/flow/Guide.h"
#include "game/flow/TouchPad.h"
#include "game/ui/CoinReward.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GuideScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/ParkingScreen.h"
#include "game/ui/PausedScreen.h"
#include "game/ui/SkinReward.h"
#include "game/ui/SuccScreen.h"

namespace bp {

void UIManager::Awake() {
    // The screens belong to the scene: a scene load ends them.
    if (ClaimInstance(InstanceLifetime::Scene)) GamePlay::SetView(this);
}

void UIManager::OnDestroy() {
    if (IsInstance()) GamePlay::SetView(nullptr);
    ReleaseInstance();
}

void UIManager::Start() {
    // The canvas is drawn for the board's camera.
    GamePlay* game = GamePlay::Instance();
    if (!game || !Popup) return;
    if (engine::Canvas* canvas = engine::Canvas::RootOf(Popup.Get())) canvas->WorldCamera = game->GameCamera;
}

void UIManager::SetActive(engine::Component* c, bool on) {
    if (c) c->GetGameObject()->SetActive(on);
}

void UIManager::ClearPopups() {
    if (Popup) TransformExtension::DestroyChildren(Popup.Get());
}

engine::GameObject* UIManager::ShowPopup(const engine::TemplateRef& tmpl) {
    // Null tells the caller that nothing was created, for want of a layer or a template.
    if (!Popup || !tmpl) return nullptr;
    return engine::Instantiate(tmpl, Popup.Get());
}

void UIManager::ShowHallUI() {
    SetActive(GameScreen.Get(), false);
    SetActive(MainScreen.Get(), true);
    SetActive(TouchPad.Get(), true);
    ClearPopups();
    m_result = "";
}

void UIManager::ShowGameUI() {
    SetActive(GameScreen.Get(), true);
    SetActive(MainScreen.Get(), false);
    SetActive(TouchPad.Get(), true);
    ClearPopups();
    // Starting play also drops the main screen's wait for a click.
    if (MainScreen) MainScreen->NeedClickToStart = false;
    m_result = "";
}

void UIManager::ShowResultUI() {
    // The HUD is not touched here: ShowFailUI hides it, while ShowSuccScreen leaves it as it is.
    SetActive(MainScreen.Get(), false);
    SetActive(TouchPad.Get(), false);
    ClearPopups();
}

void UIManager::ShowFailUI() {
    SetActive(GameScreen.Get(), false);
    // Set even if the screen is already open or has no template, since it records the request.
    // Only string literals are stored, so the pointer stays valid.
    m_result = "fail";
    if (!FailScreen::Instance()) ShowPopup(FailScreenTemplate);
}

void UIManager::ShowSuccScreen() {
    m_result = "success";
    if (!SuccScreen::Instance()) ShowPopup(SuccScreenTemplate);
}

void UIManager::ShowPausedScreen() {
    if (!PausedScreen::Instance()) ShowPopup(PausedScreenTemplate);
}

void UIManager::ShowGuideScreen() {
    ShowPopup(GuideScreenTemplate);
}

SkinReward* UIManager::ShowSkinReward() {
    engine::GameObject* obj = ShowPopup(SkinRewardTemplate);
    return obj ? obj->GetComponent<SkinReward>() : nullptr;
}

void UIManager::ShowCoinReward() {
    ShowPopup(CoinRewardTemplate);
}

void UIManager::ShowParkingScreen() {
    if (!ParkingScreen::Instance()) ShowPopup(ParkingScreenTemplate);
}

void UIManager::SetScore(int score) {
    if (GameScreen) GameScreen->SetScore(score);
}

void UIManager::SetProgresss(float p) {
    if (GameScreen) GameScreen->SetProgresss(p);
}

void UIManager::ResetGameScreen(int levelNum, float progress, int score) {
    if (!GameScreen) return;
    GameScreen->SetLevel(levelNum);
    GameScreen->SetProgresss(progress);
    GameScreen->SetScore(score);
}

Guide* UIManager::TutorialHand() const {
    return GameScreen ? GameScreen->Guide.Get() : nullptr;
}

void UIManager::ShowAttempt(int32_t level, float progress, int32_t score) {
    ShowGameUI();
    ResetGameScreen(level, progress, score);
    if (!GameScreen) return;
    GameScreen->OnGameStart();
    GameScreen->UpdateSkipButton();
}

void UIManager::PlayEntryFromStart() {
    GameScreen::NeedShowAnim() = true;
}

void UIManager::ShowLevelEnd() {
    if (GameScreen) GameScreen->OnGameFinished();
    ShowResultUI();
}

void UIManager::CloseHud() {
    if (GameScreen && GameScreen->Anim) GameScreen->Anim->Play("Close");
}

} // namespace bp
