/*
 * Ends an object's life by timer, animation event or disabling, each path finishing in
 * engine::Destroy. The timer runs only once Init is called. Desactive merely switches the object
 * off, which destroys it too if DismissWhenInvisible is set, through OnDisable.
 */
#include "framework/utils/AutoDesactive.h"

#include "engine/core/Scene.h"

namespace bp {

void AutoDesactive::Init() {
    StartRoutine(DestroyAfterDelayCo());
}

engine::Routine AutoDesactive::DestroyAfterDelayCo() {
    if (IgnoreTimeScale)
        co_await engine::RealSeconds(Delay);
    else
        co_await engine::Seconds(Delay);
    engine::Destroy(GetGameObject());
}

void AutoDesactive::Desactive() {
    GetGameObject()->SetActive(false);
}

void AutoDesactive::OnAnimationPlayFinished(int /*animId*/) {
    if (DismissByAnimEvent) engine::Destroy(GetGameObject());
}

void AutoDesactive::OnAnimationPlayFinished2(const std::string& /*animId*/) {
    if (DismissByAnimEvent) engine::Destroy(GetGameObject());
}

void AutoDesactive::OnDisable() {
    if (DismissWhenInvisible) engine::Destroy(GetGameObject());
}

} // namespace bp
