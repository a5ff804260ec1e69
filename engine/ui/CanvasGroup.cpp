/*
 * Answers questions about a transform by folding a value over the groups found from it up to the
 * root. The walk is shared, and the results are computed afresh on each call, so a changed group
 * takes effect at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
template <class F> void ForEachGroup(const Transform* transform, F&& visit) {
    for (const Transform* t = transform; t; t = t->Parent())
        for (const CanvasGroup* g : t->GetGameObject()->GetComponents<CanvasGroup>())
            if (g->IsActiveAndEnabled()) visit(*g);
}
} // namespace

float CanvasGroup::EffectiveAlpha(const Transform* transform) {
    float alpha = 1;
    // Two nested groups of 0.5 give 0.25; with no group the result stays 1.
    ForEachGroup(transform, [&](const CanvasGroup& g) { alpha *= g.Alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Transform* transform) {
    bool ok = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) { ok = ok && g.Interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Transform* transform) {
    bool ok = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) { ok = ok && g.BlocksRaycasts; });
    return ok;
}

} // namespace engine
