#include "game/ui/GameScreen.h"

namespace bp {

void GameScreen::OnGameStart() {
    if (NeedShowAnim) NeedShowAnim = false;
}

} // namespace bp
