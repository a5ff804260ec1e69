#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy (parent and
// ordered children). World values are derived from the chain of parents.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
public:
    Transform* Parent() const { return m_parent; }
    // worldPositionStays: keep the world position, rotation and scale (else keep the local values).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();

    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const; // true for itself too
    // First direct child with that name; a path "a/b" walks down.
    Transform* Find(std::string_view path) const;

    const Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    // Turns the object so that its forward axis points along forward and its up axis towards up.
    void SetForward(const Vector3& forward, const Vector3& up = Vector3::Up()) {
        SetRotation(Quaternion::LookRotation(forward, up));
    }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up()) {
        SetRotation(Quaternion::LookRotation(worldPoint - Position(), up));
    }
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }

    // Bumped on every change of this transform or of an ancestor (renderers and UI layout cache on it).
    unsigned Version() const { return m_version; }

protected:
    virtual void OnTransformChanged() {}
    // This transform and its subtree changed: matrices are worked out again, versions bumped.
    void MarkDirty();

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale{1, 1, 1};
    mutable Matrix4x4 m_localToWorld;
    mutable bool m_dirty = true;
    unsigned m_version = 0;
};

} // namespace engine
