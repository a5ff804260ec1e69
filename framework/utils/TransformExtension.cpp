/*
 * Edits transforms by reading a whole vector, changing one component and writing the vector back,
 * so the other components keep their values. World helpers go through Position and local ones
 * through LocalPosition, while scale is set in its local form throughout. The tree helpers follow
 * the parent-child links to destroy, list or add objects. Pointers are used unchecked, so a caller
 * passes a live transform.
 */
#include "framework/utils/TransformExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace bp {

using engine::Vector3;

namespace {
// The vector with one component replaced (0 = x, 1 = y, 2 = z).
Vector3 With(Vector3 v, int axis, float value) {
    // v is a copy, so the caller's vector stays as it was: With({1, 2, 3}, 1, 9) returns {1, 9,
    // 3}.
    v[axis] = value;
    return v;
}
} // namespace

void TransformExtension::SetWorldX(Transform* t, float x) {
    t->SetPosition(With(t->Position(), 0, x));
}
void TransformExtension::SetWorldY(Transform* t, float y) {
    t->SetPosition(With(t->Position(), 1, y));
}
void TransformExtension::SetWorldZ(Transform* t, float z) {
    t->SetPosition(With(t->Position(), 2, z));
}
void TransformExtension::SetLocalX(Transform* t, float x) {
    t->SetLocalPosition(With(t->LocalPosition(), 0, x));
}
void TransformExtension::SetLocalY(Transform* t, float y) {
    t->SetLocalPosition(With(t->LocalPosition(), 1, y));
}
void TransformExtension::SetLocalZ(Transform* t, float z) {
    t->SetLocalPosition(With(t->LocalPosition(), 2, z));
}
void TransformExtension::SetScaleX(Transform* t, float x) {
    t->SetLocalScale(With(t->LocalScale(), 0, x));
}
void TransformExtension::SetScaleY(Transform* t, float y) {
    t->SetLocalScale(With(t->LocalScale(), 1, y));
}
void TransformExtension::SetScaleZ(Transform* t, float z) {
    t->SetLocalScale(With(t->LocalScale(), 2, z));
}
void TransformExtension::SetWorldXOffset(Transform* t, float offset) {
    // Adds to the current value, so repeated calls accumulate: from x = 2, an offset of 0.5
    // applied twice ends at 3. The setters above give the same result however often they run.
    t->SetPosition(t->Position() + Vector3{offset, 0, 0});
}
void TransformExtension::SetWorldYOffset(Transform* t, float offset) {
    t->SetPosition(t->Position() + Vector3{0, offset, 0});
}
void TransformExtension::SetWorldZOffset(Transform* t, float offset) {
    t->SetPosition(t->Position() + Vector3{0, 0, offset});
}
void TransformExtension::SetLocalXOffset(Transform* t, float offset) {
    t->SetLocalPosition(t->LocalPosition() + Vector3{offset, 0, 0});
}
void TransformExtension::SetLocalYOffset(Transform* t, float offset) {
    t->SetLocalPosition(t->LocalPosition() + Vector3{0, offset, 0});
}
void TransformExtension::SetLocalZOffset(Transform* t, float offset) {
    t->SetLocalPosition(t->LocalPosition() + Vector3{0, 0, offset});
}
void TransformExtension::SetAnchoredPosY(engine::RectTransform* rt, float y) {
    // The anchored position is written as a pair, so the current x is read and passed back
    // unchanged.
    rt->SetAnchoredPosition({rt->AnchoredPosition().x, y});
}
void TransformExtension::SetAnchoredPosYOffset(engine::RectTransform* rt, float offset) {
    rt->SetAnchoredPosition({rt->AnchoredPosition().x, rt->AnchoredPosition().y + offset});
}
void TransformExtension::ResetLocalTransform(Transform* t) {
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale({1, 1, 1});
}
void TransformExtension::ResetWorldTransform(Transform* t) {
    t->SetPosition({0, 0, 0});
    t->SetRotation(engine::Quaternion::Identity());
    // Scale is reset in local terms even here, so a parent's scale still applies: under a parent
    // scaled by 2, the object still appears at twice its size.
    t->SetLocalScale({1, 1, 1});
}

void TransformExtension::DestroyChildren(Transform* t) {
    // Objects go at the end of the frame, so the child list doesn't shrink under this loop. For
    // the same reason the children can still be listed right after the call.
    for (Transform* child : t->Children())
        engine::Destroy(child->GetGameObject());
}

std::vector<engine::Transform*> TransformExtension::GetAllChildren(Transform* root) {
    std::vector<Transform*> out;
    // An explicit stack instead of recursion, so a deep tree doesn't use up the call stack. For a
    // root with children A and B, where A has a child A1, the result is root, B, A, A1: a parent
    // comes before its descendants, and a lone root gives a list of one.
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* node = stack.back();
        stack.pop_back();
        out.push_back(node);
        for (Transform* child : node->Children())
            stack.push_back(child);
    }
    return out;
}

engine::Transform* TransformExtension::AddChildFromTemplate(Transform* t, const engine::TemplateRef& tmpl,
                                                            const char* name) {
    engine::GameObject* obj = engine::Instantiate(tmpl, t);
    // A failed copy is passed on as null, so callers must test the result before using it.
    if (!obj) return nullptr;
    if (name) obj->Name = name;
    return obj->GetTransform();
}

} // namespace bp
