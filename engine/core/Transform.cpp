#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

// Goes on into children that are already dirty, because each change must also raise their version
// and call their hook.
void Transform::MarkDirty() {
    m_dirty = true;
    ++m_version;
    OnTransformChanged();
    for (Transform* child : m_children)
        child->MarkDirty();
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
    GetGameObject()->RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (Scene* scene = GetGameObject()->GetScene(); scene->TearingDown()) {
        // The teardown walks the doomed trees as they were; a move waits until it is over.
        Log::Warning("SetParent of '" + Name() +
                     "' while the scene is destroying objects: done once that is over; reparent outside "
                     "OnDisable/OnDestroy");
        scene->WhenSettled([self = Ref<Transform>(this), target = Ref<Transform>(parent), toRoot = !parent,
                            worldPositionStays] {
            if (self && (toRoot || target)) self->SetParent(target.Get(), worldPositionStays);
        });
        return;
    }
    if (parent && parent->IsChildOf(this)) return; // would make a cycle
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    bool wasActive = GetGameObject()->ActiveInHierarchy();
    DetachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    GetGameObject()->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
        m_localRotation = parent ? (parent->Rotation().Inverse() * worldRot).Normalized() : worldRot;
        m_localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    }
    MarkDirty();
    bool isActive = GetGameObject()->ActiveInHierarchy();
    if (wasActive && !isActive) GetGameObject()->DeactivateTree();
    if (!wasActive && isActive) GetGameObject()->ActivateTree();
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    ++m_parent->m_version;
    Redraw::Request(); // the UI draws siblings in order
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

// Descends one name at a time through direct children and takes the first match without
// backtracking: with two children named A, "A/B" looks for B under the first only. An empty path
// answers this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : t->m_children)
            if (child->GetGameObject()->Name == head) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (m_localPosition == p) return; // layouts set the same values every frame: nothing moved
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    if (m_localRotation == q) return; // layouts set the same values every frame: nothing moved
    m_localRotation = q;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (m_localScale == s) return; // layouts set the same values every frame: nothing moved
    m_localScale = s;
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    // A dirty parent is rebuilt first through the recursion. A clean one answers from its cache,
    // which holds because MarkDirty reaches every descendant.
    if (m_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_localToWorld = m_parent ? m_parent->LocalToWorldMatrix() * local : local;
        m_dirty = false;
    }
    return m_localToWorld;
}

Vector3 Transform::Position() const {
    if (!m_parent) return m_localPosition;
    // The parent's matrix is enough, so this transform's own cache is neither needed nor
    // refreshed.
    return m_parent->LocalToWorldMatrix().MultiplyPoint3x4(m_localPosition);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(m_parent ? (m_parent->Rotation().Inverse() * q).Normalized() : q);
}

Vector3 Transform::LossyScale() const {
    // Multiplies axis by axis and ignores rotation: under a parent scaled (2, 1, 1), a unit-scale
    // child turned 90 degrees about z still reports (2, 1, 1), though its own y axis is the
    // stretched one.
    return m_parent ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

} // namespace engine
