#pragma once
// Small helpers for screens and effects: canvas-group fades as routines, opacity of sprites and
// images, the iPad test, a walk over a hierarchy's objects, and wrapping steps on a list.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/engine_fwd.h"

#include <iterator>
#include <vector>

namespace bp {

class CUtils {
public:
    // Moves the group's alpha linearly to `alpha` over `duration` seconds of scaled time; a
    // duration of 0 sets it on the first step. Start it on a component; it ends early if the
    // group is destroyed.
    static engine::Routine FadeIn(engine::CanvasGroup* group, float alpha, float duration);
    static engine::Routine FadeOut(engine::CanvasGroup* group, float alpha, float duration);

    // Keep red, green and blue; set the alpha.
    static void SetOpacity(engine::SpriteRenderer* spriteRenderer, float opacity);
    static void SetOpacity(engine::Image* image, float opacity);
    // The object's own sprite renderer and those of its direct children. A null or destroyed
    // object is left alone, and so is any of them without a sprite renderer.
    static void SetSpriteOpacityWithChildren(const engine::Ref<engine::GameObject>& obj, float opacity);

    // The device model, lower-cased and trimmed, begins with "ipad".
    static bool IsIpad();

    // root and every descendant, in the order of TransformExtension::GetAllChildren.
    static std::vector<engine::GameObject*> GetAllSceneObjects(engine::GameObject* root);

    // The node after / before `node` in `list`, wrapping round at the ends. `node` must be an
    // element of the list (not its end).
    template <class List, class It> static It Next(List& list, It node) {
        ++node;
        return node == std::end(list) ? It(std::begin(list)) : node;
    }
    template <class List, class It> static It Previous(List& list, It node) {
        return node == std::begin(list) ? It(std::prev(std::end(list))) : std::prev(node);
    }

private:
    static engine::Routine FadeCo(engine::Ref<engine::CanvasGroup> group, float alpha, float duration);
};

} // namespace bp
