#pragma once
// The scene: owns every GameObject, runs the components' lifecycle moments in creation order,
// resumes routines, runs delayed calls and destroys what was marked at the end of the frame.
//
// While the scene tears objects down or walks a list of callbacks, freeing memory under the walk
// would leave it holding dead pointers: an immediate destruction asked for meanwhile is logged and
// done at the end of the frame instead (as Destroy does), and a reparenting asked for during a
// teardown waits until the teardown is over.

#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of the running World (tests and tools may have one without a World).
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    // A new active object with a plain transform (TTransform lets UI objects have a rect transform).
    template <class TTransform = Transform>
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // Marks an object (with its children) or a component to leave at the end of the frame.
    void Destroy(GameObject* obj);
    void Destroy(Component* component);
    // At once, unless the scene is busy (see above).
    void DestroyImmediate(GameObject* obj);
    void DestroyImmediate(Component* component);
    // Destroys every object that does not survive scene loads.
    void Clear();

    // Tearing objects down or walking a list of callbacks.
    bool Busy() const { return m_walking > 0 || m_tearingDown > 0; }
    bool TearingDown() const { return m_tearingDown > 0; }
    // Runs a structural change now, or (during a teardown) once the teardown is over.
    void WhenSettled(std::function<void()> change);

    // Creation batches: while one is open, new components wait with Awake/OnEnable until the
    // outermost batch closes, so a whole hierarchy is built before any of it wakes.
    void BeginBatch() { ++m_batchDepth; }
    void EndBatch();

    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const; // first active object with that name
    size_t ObjectCount() const;
    template <class T> T* FindObjectOfType() const;

    // Frame steps, called by the World in this order.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunRoutines(); // waits for frames and times, then the delayed calls
    void RunLateUpdates();
    void RunEndOfFrameRoutines();
    void DestroyMarked();

    // Routines and delayed calls (reached through Component).
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineId id);
    void StopRoutines(Component* owner);
    bool HasRoutines() const;
    // The same, counting only the routines and delayed calls of components outside `except`'s
    // object (a service that keeps its own timers, such as the ad scheduler).
    bool HasRoutinesOutside(const GameObject* except) const;
    bool HasPendingInvokesOutside(const GameObject* except) const;
    void Invoke(Component* owner, std::string name, float delay, std::function<void()> call);
    void CancelInvoke(Component* owner, std::string_view name, bool all);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    bool HasPendingInvokes() const;
    // Seconds of real time until the first routine or delayed call that waits on time is due, at
    // the present time scale (0 when one is due now, infinity when none is); waits for a frame or
    // a condition are not counted.
    double SecondsUntilTimerDue() const;

private:
    friend class GameObject;
    friend class Component;
    friend const std::vector<Component*>& detail::ListOf(const Scene* scene, size_t slot);

    // Counts a walk of a callback list (or a teardown) for as long as it lives.
    class BusyScope {
    public:
        explicit BusyScope(int& depth) : m_depth(depth) { ++m_depth; }
        ~BusyScope() { --m_depth; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        int& m_depth;
    };

    GameObject* Adopt(std::unique_ptr<GameObject> obj, Transform* parent);
    void Register(Component* component);
    void Wake(Component* component); // Awake (once) and OnEnable when its object is active
    // While busy: logs, and destroys later (see above). Answers whether it did.
    template <class T> bool DeferImmediate(T* target, const std::string& what);
    // The one teardown: OnDisable of every component, then OnDestroy of each, then the memory.
    // Either one component (`only`) or an object with its children.
    void DestroyNow(GameObject* root, Component* only);
    void Retire(Component* c); // OnDestroy, and out of every list of the scene
    void Free(GameObject* root, Component* only);
    void RunSettled();
    void CompactLists();
    template <class F> void ForEachLive(unsigned flag, F&& call);

    std::vector<std::unique_ptr<GameObject>> m_objects; // creation order; null where destroyed
    std::vector<Component*> m_components;               // creation order; null where destroyed
    std::vector<Component*> m_pendingWake;
    RoutineScheduler m_routines;
    DelayedCalls m_invokes;
    std::vector<std::vector<Component*>> m_lists; // by list slot (SceneList.h)
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    std::vector<std::function<void()>> m_settled; // structural changes waiting for a teardown
    int m_batchDepth = 0;
    int m_walking = 0;     // > 0 while a callback list is walked: removals only null out entries
    int m_tearingDown = 0; // > 0 while objects are being destroyed
    bool m_needsCompact = false;
};

template <class TTransform> GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = obj.get();
    auto transform = std::make_unique<TTransform>();
    raw->m_transform = transform.get();
    raw->AttachComponent(std::move(transform), 0);
    return Adopt(std::move(obj), parent);
}

template <class T> T* Scene::FindObjectOfType() const {
    for (Component* c : m_components)
        if (c && !c->m_destroyed && c->GetGameObject()->ActiveInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// Shorthands on the current scene.
void Destroy(GameObject* obj);
void Destroy(Component* component);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* component);

} // namespace engine
