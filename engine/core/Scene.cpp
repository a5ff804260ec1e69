#include "engine/core/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
Scene* g_current = nullptr;

// An object and everything under it, parents before children.
std::vector<GameObject*> Subtree(GameObject* root) {
    // The list grows while it is walked, hence the index: for a root with children A and B, and C
    // under A, the result is root, A, B, C.
    std::vector<GameObject*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->GetTransform()->Children())
            tree.push_back(child->GetGameObject());
    return tree;
}
} // namespace

namespace detail {
size_t NewListSlot() {
    static size_t next = 0;
    return next++;
}

// No scene, or a slot beyond this scene's table, gives a shared empty list, so callers can loop
// without a test. Otherwise the reference points into m_lists; registering a component may grow
// that list or move the table, so don't hold it across such a call.
const std::vector<Component*>& ListOf(const Scene* scene, size_t slot) {
    static const std::vector<Component*> none;
    if (!scene || slot >= scene->m_lists.size()) return none;
    return scene->m_lists[slot];
}

const Scene* RunningScene() {
    return g_current;
}
} // namespace detail

Scene::Scene() = default;

Scene::~Scene() {
    m_lists.clear(); // destructors below find no list holding the dying
    // Tear down without lifecycle callbacks into a half-destroyed world: stop routines first.
    m_routines.Clear();
    m_invokes.Clear();
    // Children before parents, so no transform points at a deleted child's parent.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (*it) (*it)->m_transform->DetachFromParent();
    m_objects.clear();
    // Cleared last, so destructors run above still see this scene as the current one.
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
        raw->RefreshActiveInHierarchy();
    }
    return raw;
}

void Scene::Register(Component* component) {
    Redraw::Request(); // what it draws, if anything, shows from now on
    component->m_sceneIndex = m_components.size();
    m_components.push_back(component);
    if (size_t slot = component->m_listSlot; slot != detail::kNoList) {
        if (slot >= m_lists.size()) m_lists.resize(slot + 1);
        m_lists[slot].push_back(component);
    }
    if (m_batchDepth > 0)
        m_pendingWake.push_back(component);
    else
        Wake(component);
}

// May run more than once for a component: the flags let Awake through a single time and OnEnable
// only while it is not already enabled. A component on an inactive object is left untouched, not
// even awoken.
void Scene::Wake(Component* c) {
    if (c->m_destroyed || !c->m_gameObject->ActiveInHierarchy()) return;
    if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
        // Awake may have destroyed the component or switched its object off; OnEnable must not
        // follow then.
        if (c->m_destroyed || !c->m_gameObject->ActiveInHierarchy()) return;
    }
    if (c->m_enabled && !c->m_onEnabled) {
        c->m_onEnabled = true;
        c->OnEnable();
    }
}

void Scene::EndBatch() {
    BP_ASSERT(m_batchDepth > 0, "EndBatch without a BeginBatch");
    if (--m_batchDepth > 0) return;
    // The depth is already 0 here, so a component registered by one of these Awakes wakes inside
    // Register, while the raised m_walking turns DestroyImmediate calls into marks.
    BusyScope walking(m_walking);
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
    // A second request is ignored, so the pointer is queued once; the object itself lives on until
    // a later destroying step.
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

// True means the request was put off and the caller must stop. During a walk the target is just
// marked; during a teardown it is queued through a Ref, because the teardown under way may free it
// first.
template <class T> bool Scene::DeferImmediate(T* target, const std::string& what) {
    if (!Busy()) return false;
    if (m_tearingDown > 0) {
        Log::Warning("DestroyImmediate(" + what +
                     ") while the scene is destroying objects: done once that is over; use Destroy");
        WhenSettled([ref = Ref<T>(target), this] {
            if (ref) DestroyImmediate(ref.Get());
        });
    } else {
        Log::Warning("DestroyImmediate(" + what +
                     ") while the scene is running callbacks: done at the end of the frame; use Destroy");
        Destroy(target);
    }
    return true;
}

void Scene::DestroyImmediate(GameObject* obj) {
    if (!obj || DeferImmediate(obj, "'" + obj->Name + "'")) return;
    DestroyNow(obj, nullptr);
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || component == component->m_gameObject->m_transform || component->m_destroyed) return;
    if (DeferImmediate(component, "a component of '" + component->Name() + "'")) return;
    DestroyNow(nullptr, component);
}

void Scene::Clear() {
    std::vector<Ref<GameObject>> roots; // one root's OnDestroy may take another
    for (GameObject* root : RootObjects())
        if (!root->m_survivesLoads) roots.emplace_back(root);
    for (const Ref<GameObject>& root : roots)
        if (root) DestroyImmediate(root.Get());
}

void Scene::WhenSettled(std::function<void()> change) {
    if (m_tearingDown > 0)
        m_settled.push_back(std::move(change));
    else
        change();
}

void Scene::RunSettled() {
    // A call nested in an outer teardown does nothing and leaves the queue for later. Changes may
    // queue further ones, hence the moved-out batch and the loop.
    while (!m_settled.empty() && m_tearingDown == 0) {
        std::vector<std::function<void()>> changes = std::move(m_settled);
        m_settled.clear();
        for (auto& change : changes)
            change();
    }
}

void Scene::Retire(Component* c) {
    c->m_destroyed = true;
    Redraw::Request();
    if (c->m_awoken) c->OnDestroy();
    m_routines.StopAll(c);
    m_invokes.Cancel(c, {}, true);
    std::erase(m_pendingWake, c);
    if (c->m_listSlot != detail::kNoList) std::erase(m_lists[c->m_listSlot], c);
    BP_ASSERT(c->m_sceneIndex < m_components.size() && m_components[c->m_sceneIndex] == c,
              "a component's place in the scene's list is stale");
    m_components[c->m_sceneIndex] = nullptr;
    m_needsCompact = true;
}

void Scene::DestroyNow(GameObject* root, Component* only) {
    {
        // The inner block lowers this count again before RunSettled, which does nothing while the
        // counter is raised.
        BusyScope tearing(m_tearingDown);
        auto disable = [](Component* c) {
            if (!c->m_destroyed && c->m_onEnabled) {
                // Cleared before the call, so a later sweep does not send OnDisable twice.
                c->m_onEnabled = false;
                c->OnDisable();
            }
        };
        if (only) {
            disable(only);
            if (!only->m_destroyed) Retire(only);
        } else {
            // Every OnDisable before any OnDestroy. The callbacks may add components or children to
            // the doomed tree: sweep again until a pass finds nothing left alive.
            for (bool retired = true; retired;) {
                // If an OnDestroy adds a child, the second pass disables and retires it and the
                // third finds nothing, which ends the loop.
                retired = false;
                std::vector<GameObject*> tree = Subtree(root);
                for (GameObject* obj : tree) {
                    obj->m_markedForDestroy = true;
                    for (size_t i = 0; i < obj->m_components.size(); ++i)
                        disable(obj->m_components[i].get());
                }
                for (GameObject* obj : tree)
                    for (size_t i = 0; i < obj->m_components.size(); ++i)
                        if (Component* c = obj->m_components[i].get(); !c->m_destroyed) {
                            Retire(c);
                            retired = true;
                        }
            }
        }
        Free(root, only);
    }
    RunSettled();
}

void Scene::Free(GameObject* root, Component* only) {
    // Whatever is freed leaves the lists of marked things too, so nothing frees it twice.
    auto unmark = [this](Component* c) {
        if (c->m_markedForDestroy && !m_destroyComponents.empty()) std::erase(m_destroyComponents, c);
    };
    if (only) {
        unmark(only);
        auto& list = only->m_gameObject->m_components;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == only; });
        BP_ASSERT(it != list.end(), "a component is missing from its object");
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
        return; // doomed is deleted here, after it left the list
    }
    std::vector<GameObject*> tree = Subtree(root);
    root->m_transform->DetachFromParent();
    // Children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* obj = *it;
        for (auto& c : obj->m_components)
            unmark(c.get());
        obj->m_transform->m_children.clear();
        obj->m_transform->m_parent = nullptr;
        obj->m_activeInHierarchy = obj->m_activeSelf;
        if (!m_destroyObjects.empty()) std::erase(m_destroyObjects, obj);
        BP_ASSERT(obj->m_sceneIndex < m_objects.size() && m_objects[obj->m_sceneIndex].get() == obj,
                  "an object's place in the scene's list is stale");
        std::unique_ptr<GameObject> doomed = std::move(m_objects[obj->m_sceneIndex]);
    }
    m_needsCompact = true;
}

void Scene::DestroyMarked() {
    // OnDestroy may mark more, and changes refused meanwhile run after: until nothing is left.
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
        {
            BusyScope tearing(m_tearingDown);
            std::vector<Component*> comps;
            // Swapped out because Free erases from m_destroyComponents, which would upset a loop
            // over it; new marks go to the next round.
            comps.swap(m_destroyComponents);
            for (Component* c : comps)
                if (!c->m_destroyed) DestroyNow(nullptr, c);
            // One object per round: Free takes it out of m_destroyObjects, and that is what moves
            // the outer loop towards its end.
            if (!m_destroyObjects.empty())
                DestroyNow(m_destroyObjects.front(), nullptr); // takes any marked descendants too
        }
        RunSettled();
    }
    CompactLists();
}

void Scene::CompactLists() {
    // Walks hold indices into the component list, so gaps stay until a call made with no walk
    // under way.
    if (!m_needsCompact || m_walking > 0) return;
    m_needsCompact = false;
    // r reads and w writes, which keeps the order: [A, null, B] becomes [A, B] and B's index drops
    // from 2 to 1.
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
            // Before the first gap w equals r and the unique_ptr is moved onto itself, which keeps
            // its object.
            m_objects[w++] = std::move(m_objects[r]);
        }
    m_objects.resize(w);
}

// ---- frame steps --------------------------------------------------------------------------------

void Scene::RunStarts() {
    BusyScope walking(m_walking);
    // Up to the count at the start: components made by a Start begin on the next frame.
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        // A component that is disabled or not yet awoken is only passed over for now; the next
        // call tests it again.
        if (!c || c->m_started || !c->m_awoken || c->m_destroyed || !c->m_enabled || !c->m_onEnabled)
            continue;
        c->m_started = true;
        c->Start();
    }
}

// A component qualifies only once m_started is set, so no update comes before its Start. The count
// is fixed up front, leaving components added by a callback for a later walk, and slots are read
// by index because such additions may move the vector.
template <class F> void Scene::ForEachLive(unsigned flag, F&& call) {
    BusyScope walking(m_walking);
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && (c->m_callbacks & flag) && c->m_started && c->m_onEnabled && !c->m_destroyed) call(c);
    }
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

void Scene::RunRoutines() {
    BusyScope walking(m_walking);
    // Routines go before delayed calls, so a call that a routine cancels in this step is gone
    // before RunDue looks.
    m_routines.ResumeDue(false);
    m_invokes.RunDue(Time::FrameCount(), Time::GameTime());
}

void Scene::RunEndOfFrameRoutines() {
    BusyScope walking(m_walking);
    m_routines.ResumeDue(true);
}

// ---- routines and delayed calls -----------------------------------------------------------------

RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    // On refusal the local Routine destroys the never-resumed frame as it goes out of scope; past
    // the checks, Release hands that duty to the scheduler.
    if (owner->m_destroyed || !owner->m_gameObject->ActiveInHierarchy()) {
        Log::Warning("Routine not started: object '" + owner->m_gameObject->Name + "' is inactive");
        return 0;
    }
    return m_routines.Start(owner, routine.Release());
}

void Scene::StopRoutine(Component* owner, RoutineId id) {
    m_routines.Stop(owner, id);
}

void Scene::StopRoutines(Component* owner) {
    m_routines.StopAll(owner);
}

bool Scene::HasRoutines() const {
    return m_routines.Any();
}

void Scene::Invoke(Component* owner, std::string name, float delay, std::function<void()> call) {
    // The delay becomes an absolute game time, the clock RunRoutines passes to RunDue: 0.5
    // requested at 12.0 is handed on as 12.5.
    m_invokes.Add(owner, std::move(name), Time::GameTime() + delay, Time::FrameCount(), std::move(call));
}

void Scene::CancelInvoke(Component* owner, std::string_view name, bool all) {
    m_invokes.Cancel(owner, name, all);
}

bool Scene::IsInvoking(const Component* owner, std::string_view name) const {
    return m_invokes.Pending(owner, name);
}

double Scene::SecondsUntilTimerDue() const {
    double scaled = 0, unscaled = 0;
    m_routines.EarliestTimedWaits(scaled, unscaled);
    scaled = std::min(scaled, m_invokes.EarliestDue());
    double due = unscaled - Time::UnscaledTime();
    if (Time::TimeScale() > 0) due = std::min(due, (scaled - Time::GameTime()) / Time::TimeScale());
    return std::max(0.0, due);
}

bool Scene::HasPendingInvokes() const {
    return m_invokes.Any();
}

bool Scene::HasRoutinesOutside(const GameObject* except) const {
    return m_routines.AnyOutside(except);
}

bool Scene::HasPendingInvokesOutside(const GameObject* except) const {
    return m_invokes.AnyOutside(except);
}

// ---- shorthands ---------------------------------------------------------------------------------

void Destroy(GameObject* obj) {
    // Goes to the object's own scene, which need not be the current one; null is ignored.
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
