#pragma once
// A component: behaviour attached to a GameObject, called by the engine at its lifecycle
// moments (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy).
// Components own their routines and their delayed calls.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneList.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return m_gameObject; }
    Transform* GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;

    // Routines: starting one runs it at once up to its first wait. Not on an inactive object
    // (logged, nothing runs). Stopped when stopped, when the component is destroyed, or when its
    // object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls by name in scaled game time; they survive deactivation and die with the component.
    void Invoke(std::string name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    enum Callbacks : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

    GameObject* m_gameObject = nullptr;
    unsigned m_callbacks = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnabled = false; // between an OnEnable and the matching OnDisable
    bool m_destroyed = false; // OnDestroy has run or is running
    bool m_markedForDestroy = false;
    size_t m_sceneIndex = 0;
    size_t m_listSlot = detail::kNoList; // the scene's list of its class, if the class keeps one
};

} // namespace engine
