#include "game/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/flow/GamePlay.h"
#include "game/flow/TouchPad.h"
#include "game/ui/GameScreen.h"
#include "game/ui/ResultPrompt.h"

namespace bp {

void UIManager::Awake() {
    if (s_instance) {
        engine::Destroy(GetGameObject());
        return;
    }
    s_instance = this;
}

void UIManager::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void UIManager::SetTouchPad(bool on) {
    if (TouchPad) TouchPad->GetGameObject()->SetActive(on);
}

void UIManager::ShowGameUI() {
    if (GameScreen) GameScreen->GetGameObject()->SetActive(true);
    SetTouchPad(true);
    if (ResultPrompt) ResultPrompt->Hide();
    m_result = "";
}

void UIManager::ShowResultUI() {
    SetTouchPad(false);
}

namespace {
int LevelShown() {
    GamePlay* game = GamePlay::Instance();
    return game ? game->CurrentLevel() : 0;
}
} // namespace

void UIManager::ShowSuccScreen() {
    m_result = "success";
    if (ResultPrompt) ResultPrompt->Show(true, LevelShown());
}

void UIManager::ShowFailUI() {
    if (GameScreen) GameScreen->GetGameObject()->SetActive(false);
    m_result = "fail";
    if (ResultPrompt) ResultPrompt->Show(false, LevelShown());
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

} // namespace bp
