#pragma once
// The in-game display as the controller and the board use it: the tutorial hand, the progress,
// the level start and end. The full HUD (labels, progress bar, reset and skip offers) grows here.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace bp {

class Guide;

class GameScreen : public engine::Component {
public:
    engine::Ref<bp::Guide> Guide;
    static inline bool NeedShowAnim = false;

    int Level() const { return m_level; }
    float ProgressValue() const { return m_progress; }

    void SetLevel(int lv) { m_level = lv; }
    void SetProgresss(float p) { m_progress = p; }
    void SetScore(int) {}
    void OnGameStart();
    void OnGameFinished() {}
    void UpdateSkipButton() {}

private:
    int m_level = 0;
    float m_progress = 0;
};

} // namespace bp
