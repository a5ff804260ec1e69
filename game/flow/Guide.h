#pragma once
// The tutorial hand on the HUD: it points at the next button to press on the first levels,
// following the level's hints, and hides itself once the last hint was followed.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/board/LevelData.h"

#include <deque>

namespace bp {

class Guide : public engine::Component {
public:
    engine::Vector2 Offset{10, -10};

    void Reset(const LevelData& levelData);
    void OnClickButton(const Vector3Int& pos);
    void SetPos(const Vector3Int& pos);

    const std::deque<Vector3Int>& Pending() const { return m_buttons; }

protected:
    // The board's camera is placed after the board is built (and may move); the hand follows it
    // so it keeps pointing at its button.
    void LateUpdate() override {
        if (!m_buttons.empty()) SetPos(m_buttons.front());
    }

private:
    std::deque<Vector3Int> m_buttons;
};

} // namespace bp
