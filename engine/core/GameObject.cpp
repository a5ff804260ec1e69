#include "engine/core/GameObject.h"

#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::~GameObject() {
    // Components go in reverse order, the transform (first) last.
    while (!m_components.empty())
        m_components.pop_back();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_transform->Parent();
    m_activeInHierarchy = m_activeSelf && (!parent || parent->GetGameObject()->m_activeInHierarchy);
    for (Transform* child : m_transform->Children())
        child->GetGameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == m_activeSelf) return;
    Redraw::Request();
    bool was = ActiveInHierarchy();
    m_activeSelf = active;
    RefreshActiveInHierarchy();
    bool now = ActiveInHierarchy();
    if (!was && now) ActivateTree();
    if (was && !now) DeactivateTree();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, unsigned callbacks, size_t listSlot) {
    Component* raw = component.get();
    // Set before Register, as the component reaches its scene through this pointer.
    raw->m_gameObject = this;
    raw->m_callbacks = callbacks;
    raw->m_listSlot = listSlot;
    m_components.push_back(std::move(component));
    m_scene->Register(raw);
}

void GameObject::ActivateTree() {
    Scene::BusyScope walking(m_scene->m_walking);
    // Walk a copy: Awake may add components or children.
    std::vector<Component*> comps;
    for (auto& c : m_components)
        comps.push_back(c.get());
    for (Component* c : comps) {
        if (m_scene->m_batchDepth > 0)
            m_scene->m_pendingWake.push_back(c);
        else
            m_scene->Wake(c);
        if (!ActiveInHierarchy()) return; // a callback switched us off again
    }
    std::vector<Transform*> children = m_transform->Children();
    for (Transform* child : children)
        if (child->GetGameObject()->m_activeSelf) child->GetGameObject()->ActivateTree();
}

void GameObject::DeactivateTree() {
    Scene::BusyScope walking(m_scene->m_walking);
    std::vector<Component*> comps;
    for (auto& c : m_components)
        comps.push_back(c.get());
    for (Component* c : comps) {
        // Routines stop for disabled components too; only OnDisable depends on m_onEnabled, which
        // pairs it with an earlier OnEnable.
        m_scene->StopRoutines(c);
        if (c->m_onEnabled) {
            c->m_onEnabled = false;
            c->OnDisable();
        }
    }
    // Copied because an OnDisable may add or reparent children while the loop runs.
    std::vector<Transform*> children = m_transform->Children();
    for (Transform* child : children)
        if (child->GetGameObject()->m_activeSelf) child->GetGameObject()->DeactivateTree();
}

} // namespace engine
