#include "game/flow/Guide.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GamePlay.h"

namespace bp {

void Guide::Reset(const LevelData& levelData) {
    m_buttons.clear();
    m_point = nullptr;
    for (const levelformat::Cell& hint : levelData.HintData)
        m_buttons.push_back(Grid(hint));
    if (!m_buttons.empty()) SetPos(m_buttons.front());
}

void Guide::OnClickButton(const Vector3Int& pos) {
    if (!m_buttons.empty()) {
        if (pos != m_buttons.front()) return;
        m_buttons.pop_front();
    }
    if (m_buttons.empty()) {
        m_point = nullptr;
        GetGameObject()->SetActive(false);
    } else
        SetPos(m_buttons.front());
}

void Guide::ShowHint(const Vector3Int& pos) {
    m_buttons = {pos};
    m_point = nullptr;
    GetGameObject()->SetActive(true);
    SetPos(pos);
}

void Guide::PointAtScreen(std::function<engine::Vector2()> screenPoint) {
    m_buttons.clear();
    m_point = std::move(screenPoint);
    GetGameObject()->SetActive(true);
    if (m_point) Place(m_point());
}

void Guide::Hide() {
    m_buttons.clear();
    m_point = nullptr;
    GetGameObject()->SetActive(false);
}

void Guide::SetPos(const Vector3Int& pos) {
    GamePlay* game = GamePlay::Instance();
    if (!game || !game->GameCamera) return;
    engine::Vector3 sp =
        game->GameCamera->WorldToScreenPoint({float(pos.x), float(pos.y) + 0.5f, float(pos.z)});
    // The hand's tip is its pivot, so it lands on the cell it names on every level alike; a
    // sideways nudge for one cell of level 3 put it on the empty cell beside the button.
    Place({sp.x, sp.y});
}

void Guide::Place(const engine::Vector2& sp) {
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    auto* parent = rect ? dynamic_cast<engine::RectTransform*>(rect->Parent()) : nullptr;
    if (!rect) return;
    const engine::DeviceInfo& screen = engine::Device::Info();
    engine::Vector2 size =
        parent ? parent->SizeDelta() : engine::Vector2{float(screen.ScreenWidth), float(screen.ScreenHeight)};
    if (parent) {
        // In the canvas's units, as the hand's position is: a canvas scaled to the screen (a
        // landscape one, a tablet) has as many units across as the screen has pixels only at 1.
        const engine::Rect r = engine::LayoutRect(parent);
        size = {r.width, r.height};
    }
    float x = size.x * (sp.x / float(screen.ScreenWidth)) - size.x * 0.5f;
    float y = size.y * (sp.y / float(screen.ScreenHeight)) - size.y * 0.5f;
    x += Offset.x;
    y += Offset.y;
    rect->SetAnchoredPosition({x, y});
}

} // namespace bp
