/*
 * Writes level numbers, a fill bar and a result line into whichever widgets are assigned.
 * RefreshResultUI pulls level and progress from GamePlay and reuses SetLevel and SetProgresss,
 * while other callers can pass values directly.
 */
#include "game/ui/ProgressUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/flow/GamePlay.h"
#include "game/ui/UIText.h"

#include <algorithm>
#include <climits>
#include <string>

namespace bp {

namespace {
// Labels are optional, so a layout may leave some unassigned.
void Write(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}
void Show(const engine::Ref<engine::Label>& label, bool on) {
    if (label) label->GetGameObject()->SetActive(on);
}
} // namespace

void ProgressUI::SetLevel(int lv) {
    Write(CurrLevelNum1, std::to_string(lv));
    Write(CurrLevelNum2, std::to_string(lv));
    // The last level number there is has no next one: it shows itself again.
    const int next = lv < INT_MAX ? lv + 1 : lv;
    Write(NextLevelNum1, std::to_string(next));
    Write(NextLevelNum2, std::to_string(next));
}

void ProgressUI::SetProgresss(float p) {
    if (!ProgressBar) return;
    float t = std::clamp(p, 0.f, 1.f);
    // Maps progress onto the bar's own range: with a range of 0.1 to 0.9, progress 0.25 fills 0.1
    // + 0.8 * 0.25 = 0.3.
    ProgressBar->SetFillAmount(ProgressBarRange.x + (ProgressBarRange.y - ProgressBarRange.x) * t);
}

void ProgressUI::RefreshResultUI(bool succ) {
    GamePlay* game = GamePlay::Instance();
    if (!game) return;
    SetLevel(game->CurrentLevel());
    SetProgresss(game->Progress());
    // Exactly one of the two lines is switched on, so an earlier result does not linger.
    Show(CleardText, succ);
    Show(CompletedText, !succ);
    // The percentage is cut, not rounded: progress 0.999 reads as 99%, so 100% is not shown early.
    if (succ)
        Write(CleardText, FormatText("Level {0} cleared!", game->CurrentLevel()));
    else
        Write(CompletedText, FormatText("{0}% completed", static_cast<int>(game->Progress() * 100)));
}

} // namespace bp
