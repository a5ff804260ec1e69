#pragma once
// A canvas group: alpha, interactability and ray-cast blocking for a whole UI subtree. Groups
// nest: alphas multiply, and any group that is not interactable switches off the subtree's
// buttons. Only enabled groups on active objects count.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component, public Listed<CanvasGroup> {
public:
    float Alpha = 1;
    bool Interactable = true;
    // False lets touches through the subtree to whatever lies below it.
    bool BlocksRaycasts = true;

    // The product of the alphas of the groups at and above the transform.
    static float EffectiveAlpha(const Transform* transform);
    // Whether every group at and above the transform is interactable.
    static bool AllowsInteraction(const Transform* transform);
    // Whether no group at or above the transform lets ray casts through.
    static bool AllowsRaycasts(const Transform* transform);
};

} // namespace engine
