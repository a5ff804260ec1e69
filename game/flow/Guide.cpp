#include "game/flow/Guide.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GamePlay.h"

namespace bp {

void Guide::Reset(const LevelData& levelData) {
    m_buttons.clear();
    for (const Vector3Int& hint : levelData.HintData)
        m_buttons.push_back(hint);
    if (!m_buttons.empty()) SetPos(m_buttons.front());
}

void Guide::OnClickButton(const Vector3Int& pos) {
    if (!m_buttons.empty()) {
        if (pos != m_buttons.front()) return;
        m_buttons.pop_front();
    }
    if (m_buttons.empty())
        GetGameObject()->SetActive(false);
    else
        SetPos(m_buttons.front());
}

void Guide::SetPos(const Vector3Int& pos) {
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    auto* parent = rect ? dynamic_cast<engine::RectTransform*>(rect->Parent()) : nullptr;
    GamePlay* game = GamePlay::Instance();
    if (!rect || !game || !game->GameCamera) return;
    const engine::DeviceInfo& screen = engine::Device::Info();
    engine::Vector2 size =
        parent ? parent->SizeDelta() : engine::Vector2{float(screen.ScreenWidth), float(screen.ScreenHeight)};
    if (parent) {
        engine::Rect r = parent->CanvasRect({float(screen.ScreenWidth), float(screen.ScreenHeight)});
        size = {r.width, r.height};
    }
    engine::Vector3 sp =
        game->GameCamera->WorldToScreenPoint({float(pos.x), float(pos.y) + 0.5f, float(pos.z)});
    float x = size.x * (sp.x / float(screen.ScreenWidth)) - size.x * 0.5f;
    float y = size.y * (sp.y / float(screen.ScreenHeight)) - size.y * 0.5f;
    x += Offset.x;
    y += Offset.y;
    if (game->CurrentLevel() == 3 && pos == Vector3Int{4, 1, 2}) x += 50;
    rect->SetAnchoredPosition({x, y});
}

} // namespace bp
