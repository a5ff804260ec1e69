#pragma once
// The tutorial hand on the HUD: it points at the next button to press on the first levels,
// following the level's hints, and hides itself once the last hint was followed.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/board/LevelData.h"

#include <deque>
#include <functional>

namespace bp {

class Guide : public engine::Component {
public:
    engine::Vector2 Offset{10, -10};

    void Reset(const LevelData& levelData);
    void OnClickButton(const Vector3Int& pos);
    void SetPos(const Vector3Int& pos);
    // Past the tutorial: points at one button (a hint) until that button is pressed, or at a
    // point of the screen (the reset button), asked again each frame so the hand follows it when
    // the screen turns or resizes; Hide takes the hand away.
    void ShowHint(const Vector3Int& pos);
    void PointAtScreen(std::function<engine::Vector2()> screenPoint);
    void Hide();

    const std::deque<Vector3Int>& Pending() const { return m_buttons; }

protected:
    // The board's camera is placed after the board is built (and may move); the hand follows it
    // so it keeps pointing at its button.
    void LateUpdate() override {
        if (!m_buttons.empty()) SetPos(m_buttons.front());
        if (m_point) Place(m_point());
    }

private:
    // Puts the hand's point at a screen point (pixels, origin bottom-left).
    void Place(const engine::Vector2& screenPoint);

    std::deque<Vector3Int> m_buttons;
    std::function<engine::Vector2()> m_point;
};

} // namespace bp
