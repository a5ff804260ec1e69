/*
 * Once a frame it copies the scene's animators into a list of refs and advances them, then does
 * the same for the legacy animations, whose list is taken only after the animators' handlers have
 * run.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimationSystem::AfterRoutines(Scene& scene) {
    m_animators.assign(Animator::All(&scene).begin(), Animator::All(&scene).end());
    for (const Ref<Animator>& ref : m_animators) {
        Animator* a = ref.Get();
        // Checked at each turn, since an earlier player's handler may have destroyed this one or
        // switched it off.
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(a->Mode == Animator::UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                 : Time::DeltaTime());
    }
    m_animators.clear();

    m_animations.assign(Animation::All(&scene).begin(), Animation::All(&scene).end());
    for (const Ref<Animation>& ref : m_animations) {
        Animation* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(Time::DeltaTime());
    }
    m_animations.clear();
}

} // namespace engine
