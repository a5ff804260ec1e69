#pragma once
// One-line helpers on transforms: set or offset one component of a position or scale, reset,
// destroy children, walk a tree, add a child from a template.

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace bp {

class TransformExtension {
public:
    using Transform = engine::Transform;

    static void SetWorldX(Transform* t, float x);
    static void SetWorldY(Transform* t, float y);
    static void SetWorldZ(Transform* t, float z);
    static void SetLocalX(Transform* t, float x);
    static void SetLocalY(Transform* t, float y);
    static void SetLocalZ(Transform* t, float z);
    static void SetScaleX(Transform* t, float x);
    static void SetScaleY(Transform* t, float y);
    static void SetScaleZ(Transform* t, float z);
    static void SetWorldXOffset(Transform* t, float offset);
    static void SetWorldYOffset(Transform* t, float offset);
    static void SetWorldZOffset(Transform* t, float offset);
    static void SetLocalXOffset(Transform* t, float offset);
    static void SetLocalYOffset(Transform* t, float offset);
    static void SetLocalZOffset(Transform* t, float offset);
    static void SetAnchoredPosY(engine::RectTransform* rt, float y);
    static void SetAnchoredPosYOffset(engine::RectTransform* rt, float offset);
    static void ResetLocalTransform(Transform* t);
    static void ResetWorldTransform(Transform* t);
    // Destroys the object of every direct child; the engine removes them at the end of the frame.
    static void DestroyChildren(Transform* t);
    // root and all its descendants: a stack walk, so among siblings the last child comes first.
    static std::vector<Transform*> GetAllChildren(Transform* root);
    // A copy of the template parented to t keeping its local values, renamed unless name is null.
    static Transform* AddChildFromTemplate(Transform* t, const engine::TemplateRef& tmpl, const char* name);
};

} // namespace bp
