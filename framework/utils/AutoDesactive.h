#pragma once
// Removes a short-lived object (an effect, a floating text): after a delay, at the end of its
// animation, or when it is switched off, as its template chooses.

#include "engine/core/Component.h"

#include <string>

namespace bp {

class AutoDesactive : public engine::Component {
public:
    float Delay = 1; // seconds
    bool IgnoreTimeScale = false;
    bool DismissByAnimEvent = false;
    bool DismissWhenInvisible = false;

    // Destroys the object once Delay seconds have passed, in real time when IgnoreTimeScale is
    // set, else in scaled game time.
    void Init();
    void Desactive();
    // Animation event targets.
    void OnAnimationPlayFinished(int animId);
    void OnAnimationPlayFinished2(const std::string& animId);

protected:
    void OnDisable() override;

private:
    engine::Routine DestroyAfterDelayCo();
};

} // namespace bp
