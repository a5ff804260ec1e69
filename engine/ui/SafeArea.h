#pragma once
// Keeps a UI element inside the device's safe area: it stretches over its parent (the whole
// canvas, usually) less the device's safe insets, turned into canvas units, and follows them
// when they change (a phone turned, a browser's bars shown).

#include "engine/core/Component.h"

namespace engine {

class SafeArea : public Component {
public:
    // Room kept free above the bottom inset as well, in canvas units (a strip the game's own
    // elements keep clear of, such as an ad banner).
    float ExtraBottom = 0;

protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

} // namespace engine
