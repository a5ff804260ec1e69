#pragma once
// The World owns the scene, the settings store and the engine's systems, and runs the frame:
// time, Start, fixed steps, input, Update, routines and delayed calls, tweens, LateUpdate,
// render, end-of-frame routines, destruction. A headless World advances by a fixed step.

#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/store/SettingsStore.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

struct WorldOptions {
    // Seconds per frame when Frame() is called without a delta (headless: tests and tools).
    double FixedFrameStep = 1.0 / 60.0;
    // The settings store; an in-memory one when empty.
    std::unique_ptr<SettingsStore> Store;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    Scene& GetScene() { return *m_scene; }
    SettingsStore& Store() { return *m_store; }

    // One frame of the fixed step, or of a real delta (game time clamped to the maximum delta).
    void Frame();
    void Frame(double realDelta);
    void RunFrames(int count);
    // Frames of the fixed step until at least `seconds` of unscaled time have passed.
    void Advance(double seconds);

    double FrameStep() const { return m_options.FixedFrameStep; }
    void SetFrameStep(double step) { m_options.FixedFrameStep = step; }

    template <class T, class... Args> T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        m_systems.push_back(std::move(system));
        return ref;
    }
    template <class T> T* GetSystem() const {
        for (auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // State that lives as long as this World and no longer, so a new game starts it afresh: one
    // value of each type, made (value-initialised) on first use. In place of class-wide statics.
    template <class T> T& State() {
        size_t slot = StateSlot<T>();
        if (slot >= m_states.size()) m_states.resize(slot + 1);
        if (!m_states[slot]) m_states[slot] = std::make_shared<T>();
        return *static_cast<T*>(m_states[slot].get());
    }

private:
    static size_t NewStateSlot();
    template <class T> static size_t StateSlot() {
        static const size_t slot = NewStateSlot();
        return slot;
    }
    void AddStandardSystems();

    WorldOptions m_options;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Scene> m_scene;
    std::vector<std::unique_ptr<System>> m_systems;
    std::vector<std::shared_ptr<void>> m_states; // by StateSlot
    double m_fixedAccumulator = 0;
};

// The running World's state of type T (see World::State).
template <class T> T& WorldState() {
    World* world = World::Current();
    BP_ASSERT(world, "per-world state asked for while no World runs");
    return world->State<T>();
}

} // namespace engine
