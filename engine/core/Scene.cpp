#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
Scene* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // Tear down without lifecycle callbacks into a half-destroyed world: stop routines first.
    for (auto& r : m_routines) {
        for (Routine::Handle h = r.handle; h;) {
            Routine::Handle child = h.promise().child;
            h.destroy();
            h = child;
        }
    }
    m_routines.clear();
    m_invokes.clear();
    // Children before parents, so no transform points at a deleted child's parent.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (*it) (*it)->m_transform->DetachFromParent();
    m_objects.clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() {
    return g_current;
}
void Scene::SetCurrent(Scene* scene) {
    g_current = scene;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> obj, Transform* parent) {
    GameObject* raw = obj.get();
    raw->m_sceneIndex = m_objects.size();
    m_objects.push_back(std::move(obj));
    if (parent) {
        raw->m_transform->m_parent = parent;
        parent->m_children.push_back(raw->m_transform);
        raw->m_transform->MarkDirty();
    }
    return raw;
}

void Scene::Register(Component* component) {
    component->m_sceneIndex = m_components.size();
    m_components.push_back(component);
    if (m_batchDepth > 0)
        m_pendingWake.push_back(component);
    else
        Wake(component);
}

void Scene::Wake(Component* c) {
    if (c->m_destroyed || !c->m_gameObject->ActiveInHierarchy()) return;
    if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
        if (c->m_destroyed || !c->m_gameObject->ActiveInHierarchy()) return;
    }
    if (c->m_enabled && !c->m_onEnabled) {
        c->m_onEnabled = true;
        c->OnEnable();
    }
}

void Scene::EndBatch() {
    if (--m_batchDepth > 0) return;
    std::vector<Component*> batch;
    while (!m_pendingWake.empty()) {
        batch.clear();
        batch.swap(m_pendingWake);
        for (Component* c : batch)
            Wake(c);
    }
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (o && !o->m_transform->Parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : m_objects)
        if (o && o->Name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

size_t Scene::ObjectCount() const {
    return static_cast<size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](auto& o) { return o != nullptr; }));
}

// ---- destruction ------------------------------------------------------------------------------

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->m_markedForDestroy) return;
    obj->m_markedForDestroy = true;
    m_destroyObjects.push_back(obj);
}

void Scene::Destroy(Component* component) {
    if (!component || component->m_markedForDestroy) return;
    if (component == component->m_gameObject->m_transform) {
        Log::Warning("A transform cannot be destroyed on its own; destroy its object");
        return;
    }
    component->m_markedForDestroy = true;
    m_destroyComponents.push_back(component);
}

void Scene::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    std::erase(m_destroyObjects, obj);
    DestroyObjectNow(obj);
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || component == component->m_gameObject->m_transform) return;
    std::erase(m_destroyComponents, component);
    DestroyComponentNow(component);
}

void Scene::Clear() {
    for (GameObject* root : RootObjects())
        if (!root->m_survivesLoads) DestroyImmediate(root);
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->m_destroyed) return;
    if (c->m_onEnabled) {
        c->m_onEnabled = false;
        c->OnDisable();
    }
    c->m_destroyed = true;
    if (c->m_awoken) c->OnDestroy();
    StopRoutines(c);
    CancelInvoke(c, {}, true);
    std::erase(m_pendingWake, c);
    m_components[c->m_sceneIndex] = nullptr;
    m_needsCompact = true;
    auto& list = c->m_gameObject->m_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            break; // doomed is deleted here, after it left the list
        }
}

void Scene::DestroyObjectNow(GameObject* root) {
    // Everything in the subtree, parents before children.
    std::vector<GameObject*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->m_transform->Children())
            tree.push_back(child->GetGameObject());

    for (GameObject* obj : tree) {
        obj->m_markedForDestroy = true;
        for (auto& c : obj->m_components)
            if (c->m_onEnabled) {
                c->m_onEnabled = false;
                c->OnDisable();
            }
    }
    for (GameObject* obj : tree) {
        for (size_t i = 0; i < obj->m_components.size(); ++i) {
            Component* c = obj->m_components[i].get();
            if (c->m_destroyed) continue;
            c->m_destroyed = true;
            if (c->m_awoken) c->OnDestroy();
            StopRoutines(c);
            CancelInvoke(c, {}, true);
            std::erase(m_pendingWake, c);
            m_components[c->m_sceneIndex] = nullptr;
        }
    }
    root->m_transform->DetachFromParent();
    std::erase(m_destroyObjects, root);
    // Delete children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* obj = *it;
        obj->m_transform->m_children.clear();
        obj->m_transform->m_parent = nullptr;
        std::unique_ptr<GameObject> doomed = std::move(m_objects[obj->m_sceneIndex]);
        std::erase(m_destroyObjects, obj);
    }
    m_needsCompact = true;
}

void Scene::DestroyMarked() {
    // OnDestroy may mark more; run until nothing is left.
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
        std::vector<Component*> comps;
        comps.swap(m_destroyComponents);
        for (Component* c : comps)
            DestroyComponentNow(c);
        if (!m_destroyObjects.empty()) {
            GameObject* obj = m_destroyObjects.front();
            DestroyObjectNow(obj); // also removes it (and any marked descendants) from the list
        }
    }
    CompactLists();
}

void Scene::CompactLists() {
    if (!m_needsCompact || m_iterating > 0) return;
    m_needsCompact = false;
    size_t w = 0;
    for (size_t r = 0; r < m_components.size(); ++r)
        if (m_components[r]) {
            m_components[r]->m_sceneIndex = w;
            m_components[w++] = m_components[r];
        }
    m_components.resize(w);
    w = 0;
    for (size_t r = 0; r < m_objects.size(); ++r)
        if (m_objects[r]) {
            m_objects[r]->m_sceneIndex = w;
            m_objects[w++] = std::move(m_objects[r]);
        }
    m_objects.resize(w);
}

// ---- frame steps --------------------------------------------------------------------------------

void Scene::RunStarts() {
    ++m_iterating;
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (!c || c->m_started || !c->m_awoken || c->m_destroyed || !c->m_enabled || !c->m_onEnabled)
            continue;
        c->m_started = true;
        c->Start();
    }
    --m_iterating;
}

template <class F> void Scene::ForEachLive(unsigned flag, F&& call) {
    ++m_iterating;
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && (c->m_callbacks & flag) && c->m_started && c->m_onEnabled && !c->m_destroyed) call(c);
    }
    --m_iterating;
}

void Scene::RunFixedUpdates() {
    ForEachLive(Component::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunUpdates() {
    ForEachLive(Component::kUpdate, [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdates() {
    ForEachLive(Component::kLateUpdate, [](Component* c) { c->LateUpdate(); });
}

// ---- routines -----------------------------------------------------------------------------------

RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    if (owner->m_destroyed || !owner->m_gameObject->ActiveInHierarchy()) {
        Log::Warning("Routine not started: object '" + owner->m_gameObject->Name + "' is inactive");
        return 0;
    }
    RoutineId id = m_nextRoutineId++;
    m_routines.push_back(RoutineEntry{id, owner, routine.Release()});
    ResumeRoutine(m_routines.size() - 1);
    return id;
}

namespace {
void DestroyChain(Routine::Handle h) {
    while (h) {
        Routine::Handle child = h.promise().child;
        h.destroy();
        h = child;
    }
}
} // namespace

void Scene::ResumeRoutine(size_t index) {
    RoutineId id = m_routines[index].id;
    auto find = [&]() -> RoutineEntry* {
        // Entries may move while a routine runs (it may start others): look it up by id.
        if (index < m_routines.size() && m_routines[index].id == id) return &m_routines[index];
        for (auto& e : m_routines)
            if (e.id == id) return &e;
        return nullptr;
    };
    RoutineEntry* entry = find();
    Routine::Handle root = entry->handle;
    entry->running = true;
    for (;;) {
        Routine::Handle leaf = root;
        Routine::Handle parent{};
        while (leaf.promise().child) {
            parent = leaf;
            leaf = leaf.promise().child;
        }
        leaf.resume();
        entry = find();
        if (entry->stopped) break;
        if (!leaf.done()) break;
        if (leaf.promise().error) {
            try {
                std::rethrow_exception(leaf.promise().error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine failed: ") + e.what());
            } catch (...) {
                Log::Error("Routine failed");
            }
            entry->stopped = true;
            break;
        }
        if (!parent) {
            entry->stopped = true; // finished
            break;
        }
        leaf.destroy();
        parent.promise().child = {};
        parent.promise().wait = {};
        // the parent goes on at once
    }
    entry->running = false;
    if (entry->stopped) {
        DestroyChain(entry->handle);
        entry->handle = {};
        m_routines.erase(m_routines.begin() + (entry - m_routines.data()));
    }
}

bool Scene::WaitSatisfied(const RoutineWait& w, bool endOfFrame) const {
    using K = RoutineWait::Kind;
    uint64_t frame = Time::FrameCount();
    if (w.kind == K::EndOfFrame) return endOfFrame && frame >= w.frame;
    if (endOfFrame || frame <= w.frame) return false;
    switch (w.kind) {
    case K::None:
    case K::NextFrame:
        return true;
    case K::Scaled:
        return Time::GameTime() + kTimeEpsilon >= w.until;
    case K::Unscaled:
        return Time::UnscaledTime() + kTimeEpsilon >= w.until;
    case K::Until:
        return !w.predicate || w.predicate();
    default:
        return false;
    }
}

void Scene::ResumeDueRoutines(bool endOfFrame) {
    // Resume each routine whose wait is over; ones started meanwhile wait for a later step.
    std::vector<RoutineId> ids;
    ids.reserve(m_routines.size());
    for (auto& e : m_routines)
        ids.push_back(e.id);
    for (RoutineId id : ids) {
        for (size_t i = 0; i < m_routines.size(); ++i) {
            RoutineEntry& e = m_routines[i];
            if (e.id != id) continue;
            if (e.stopped || e.running) break;
            Routine::Handle leaf = e.handle;
            while (leaf.promise().child)
                leaf = leaf.promise().child;
            if (WaitSatisfied(leaf.promise().wait, endOfFrame)) ResumeRoutine(i);
            break;
        }
    }
}

void Scene::RunRoutines() {
    ResumeDueRoutines(false);
    size_t n = m_invokes.size();
    for (size_t i = 0; i < n && i < m_invokes.size(); ++i) {
        if (m_invokes[i].cancelled) continue;
        if (Time::FrameCount() <= m_invokes[i].frame || Time::GameTime() + kTimeEpsilon < m_invokes[i].due)
            continue;
        m_invokes[i].cancelled = true;
        std::function<void()> call = std::move(m_invokes[i].call);
        call();
    }
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void Scene::RunEndOfFrameRoutines() {
    ResumeDueRoutines(true);
}

void Scene::StopRoutine(Component* owner, RoutineId id) {
    for (size_t i = 0; i < m_routines.size(); ++i) {
        RoutineEntry& e = m_routines[i];
        if (e.id != id || e.owner != owner) continue;
        e.stopped = true;
        if (!e.running) {
            DestroyChain(e.handle);
            m_routines.erase(m_routines.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

void Scene::StopRoutines(Component* owner) {
    for (size_t i = 0; i < m_routines.size();) {
        RoutineEntry& e = m_routines[i];
        if (e.owner == owner) {
            e.stopped = true;
            if (!e.running) {
                DestroyChain(e.handle);
                m_routines.erase(m_routines.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
}

bool Scene::HasRoutines() const {
    return std::any_of(m_routines.begin(), m_routines.end(),
                       [](const RoutineEntry& e) { return !e.stopped; });
}

// ---- delayed calls ------------------------------------------------------------------------------

void Scene::Invoke(Component* owner, std::string name, float delay, std::function<void()> call) {
    m_invokes.push_back(
        InvokeEntry{owner, std::move(name), Time::GameTime() + delay, Time::FrameCount(), std::move(call)});
}

void Scene::CancelInvoke(Component* owner, std::string_view name, bool all) {
    for (auto& e : m_invokes)
        if (e.owner == owner && (all || e.name == name)) e.cancelled = true;
}

bool Scene::IsInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == owner && e.name == name;
    });
}

bool Scene::HasPendingInvokes() const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [](const InvokeEntry& e) { return !e.cancelled; });
}

bool Scene::HasRoutinesOutside(const GameObject* except) const {
    return std::any_of(m_routines.begin(), m_routines.end(), [except](const RoutineEntry& e) {
        return !e.stopped && (!e.owner || e.owner->GetGameObject() != except);
    });
}

bool Scene::HasPendingInvokesOutside(const GameObject* except) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [except](const InvokeEntry& e) {
        return !e.cancelled && (!e.owner || e.owner->GetGameObject() != except);
    });
}

// ---- shorthands ---------------------------------------------------------------------------------

void Destroy(GameObject* obj) {
    if (obj) obj->GetScene()->Destroy(obj);
}
void Destroy(Component* component) {
    if (component) component->GetGameObject()->GetScene()->Destroy(component);
}
void DestroyImmediate(GameObject* obj) {
    if (obj) obj->GetScene()->DestroyImmediate(obj);
}
void DestroyImmediate(Component* component) {
    if (component) component->GetGameObject()->GetScene()->DestroyImmediate(component);
}

} // namespace engine
