#pragma once
// The screen manager as the level flow uses it: the HUD, the touch pad, the result phases. The
// pop-up screens and the main screen grow here.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace bp {

class GameScreen;
class ResultPrompt;
class TouchPad;

class UIManager : public engine::Component {
public:
    static UIManager* Instance() { return s_instance.Get(); }

    engine::Ref<bp::GameScreen> GameScreen;
    engine::Ref<bp::TouchPad> TouchPad;
    engine::Ref<bp::ResultPrompt> ResultPrompt;

    void ShowGameUI();
    void ShowResultUI();
    void ShowSuccScreen();
    void ShowFailUI();
    void SetScore(int score);
    void SetProgresss(float p);
    void ResetGameScreen(int levelNum, float progress, int score);

    // Which result screen was asked for last ("" while playing): read by tests and the runner.
    const char* ResultShown() const { return m_result; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetTouchPad(bool on);
    static inline engine::Ref<UIManager> s_instance;
    const char* m_result = "";
};

} // namespace bp
