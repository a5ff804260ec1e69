#pragma once
// The level progress widget: the current and the next level number beside a fill bar, and the
// level-cleared or percent-completed line a result screen can show.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"

namespace bp {

class ProgressUI : public engine::Component {
public:
    engine::Ref<engine::Label> CurrLevelNum1, CurrLevelNum2;
    engine::Ref<engine::Label> NextLevelNum1, NextLevelNum2;
    engine::Ref<engine::Image> ProgressBar;
    // The fill amount at progress 0 (x) and at progress 1 (y).
    engine::Vector2 ProgressBarRange{0, 1};
    engine::Ref<engine::Label> CompletedText;
    engine::Ref<engine::Label> CleardText;

    void SetLevel(int lv);
    void SetProgresss(float p);
    void RefreshResultUI(bool succ);
};

} // namespace bp
