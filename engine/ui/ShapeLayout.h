#pragma once
// A UI element's second placement, for a landscape screen: it takes that one while its canvas
// lays out for landscape and its own (the portrait one it was built with) otherwise, and follows
// the screen when it turns, so one template serves both shapes.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <optional>

namespace engine {

class ShapeLayout : public Component {
public:
    // Where a rectangle lies in its parent: anchors, pivot, position, size and scale.
    struct Placement {
        Vector2 AnchorMin{0.5f, 0.5f}, AnchorMax{0.5f, 0.5f}, Pivot{0.5f, 0.5f};
        Vector2 Position{0, 0}, Size{100, 100};
        Vector2 Scale{1, 1};

        // A fixed-size rectangle at one anchor point, centred on it.
        static Placement At(Vector2 anchor, Vector2 position, Vector2 size);
        // Over the whole parent.
        static Placement Stretch() { return {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .Size = {0, 0}}; }
        bool operator==(const Placement&) const = default;
    };

    // The landscape placement (none keeps the element where it is on both shapes) and the
    // picture of the element's image there (a panel drawn for its landscape size; null keeps
    // its picture). The element's placement and picture when this is first applied are its
    // portrait ones.
    void SetLandscape(std::optional<Placement> placement, std::shared_ptr<const Sprite> sprite = nullptr);
    const std::optional<Placement>& Landscape() const { return m_landscape; }

    // Whether the element lies in its landscape placement now.
    bool InLandscape() const { return m_shape == Shape::Landscape; }

protected:
    void Awake() override { Fit(); }
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    enum class Shape { Unset, Portrait, Landscape };
    void Fit();
    void Capture();
    void Apply(const Placement& placement);

    std::optional<Placement> m_landscape;
    std::shared_ptr<const Sprite> m_landscapeSprite;
    Placement m_portrait;
    std::shared_ptr<const Sprite> m_portraitSprite;
    bool m_captured = false;
    Shape m_shape = Shape::Unset;
};

} // namespace engine
