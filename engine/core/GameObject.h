#pragma once
// A scene object: a name, an active flag, a layer, a transform and its components. The scene
// owns it; everyone else refers to it through Ref<GameObject>.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string Name;
    int Layer = 0;

    Transform* GetTransform() const { return m_transform; }
    Scene* GetScene() const { return m_scene; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Survives scene loads: the game has one scene, so this is a flag that Scene::Clear honours.
    bool SurvivesSceneLoads() const { return m_survivesLoads; }
    void DontDestroyOnLoad() { m_survivesLoads = true; }

    // Whether Destroy() has marked it (it still exists until the end of the frame).
    bool IsMarkedForDestroy() const { return m_markedForDestroy; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    GameObject(Scene* scene, std::string name) : Name(std::move(name)), m_scene(scene) {}

    void AttachComponent(std::unique_ptr<Component> component, unsigned callbacks,
                         size_t listSlot = detail::kNoList);
    void ActivateTree();   // runs Awake/OnEnable where this subtree became active
    void DeactivateTree(); // runs OnDisable and stops routines where this subtree became inactive
    // Works out ActiveInHierarchy again here and below, after this object's own flag or its parent
    // changed. The render step asks every renderer and graphic each frame; walking up to the root
    // for each was most of the cost of deciding whether a frame is drawn.
    void RefreshActiveInHierarchy();

    Scene* m_scene;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true; // m_activeSelf here and on every parent
    bool m_survivesLoads = false;
    bool m_markedForDestroy = false;
    size_t m_sceneIndex = 0;
};

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : m_components)
        if (!c->m_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (!c->m_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = m_transform; t; t = t->Parent())
        if (T* found = t->GetGameObject()->template GetComponent<T>()) return found;
    return nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (int i = 0; i < m_transform->ChildCount(); ++i)
        if (T* found = m_transform->GetChild(i)->GetGameObject()->template GetComponentInChildren<T>(
                includeInactive))
            return found;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (T* c : GetComponents<T>())
        out.push_back(c);
    for (int i = 0; i < m_transform->ChildCount(); ++i)
        for (T* c :
             m_transform->GetChild(i)->GetGameObject()->template GetComponentsInChildren<T>(includeInactive))
            out.push_back(c);
    return out;
}

template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

namespace detail {
// Whether T (or a base between it and Component) overrides a per-frame callback: the member
// pointer's class is Component only when nobody overrode it.
template <class T> constexpr unsigned FrameCallbacksOf() {
    unsigned flags = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= 1u;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) flags |= 2u;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) flags |= 4u;
    return flags;
}
} // namespace detail

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    // Lifecycle callbacks are protected; the engine reaches them through this friend-side shim.
    struct Access : T {
        using T::FixedUpdate;
        using T::LateUpdate;
        using T::Update;
    };
    size_t listSlot = detail::kNoList;
    if constexpr (requires { typename T::ListedAs; }) listSlot = detail::ListSlot<typename T::ListedAs>();
    auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = component.get();
    AttachComponent(std::move(component), detail::FrameCallbacksOf<Access>(), listSlot);
    return raw;
}

} // namespace engine
