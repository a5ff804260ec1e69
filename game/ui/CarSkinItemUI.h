#pragma once
// One cell of the shop's grid: the skin's icon (or the lock picture while it is locked), the
// "in use" highlight, the roulette's cursor and the unlock effect.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <memory>

namespace bp {

struct CarSkinInfo;

class CarSkinItemUI : public engine::Component {
public:
    engine::Ref<engine::Image> Icon;
    std::shared_ptr<const engine::Sprite> UnlockSprite;
    // The lock is drawn in this colour, the car's icon as it is.
    engine::Color LockTint{0.55f, 0.6f, 0.66f, 1};
    engine::Ref<engine::GameObject> BgSelect;
    engine::Ref<engine::GameObject> BgRandoming;
    CarSkinInfo* Data = nullptr; // a row of the catalogue, which outlives the shop
    std::function<void(CarSkinItemUI*)> onClick;
    engine::Ref<engine::Animator> Anim;

    void Setup(CarSkinInfo* data);
    void RefreshIcon();
    void SetSelect(bool sel);
    void SetRandoming(bool b);
    void PlayunlockAnim();
    // Bound to the cell's button.
    void OnClick();

    bool IsSelected() const;
    bool IsRandoming() const;

protected:
    void Start() override;
};

} // namespace bp
