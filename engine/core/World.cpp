#include "engine/core/World.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderDataSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine {

namespace {
World* g_world = nullptr;
}

World::World(WorldOptions options) : m_options(std::move(options)) {
    m_store = m_options.Store ? std::move(m_options.Store) : MakeMemorySettingsStore();
    Settings::Use(m_store.get());
    Time::s = Time::State{};
    Redraw::s = Redraw::State{};
    Input::ClearQueue();
    Input::SetPointer({}, false);
    g_world = this;
    m_scene = std::make_unique<Scene>();
    Scene::SetCurrent(m_scene.get());
    AddStandardSystems();
}

World::~World() {
    m_scene.reset();
    m_systems.clear();
    m_states.clear();
    if (g_world == this) g_world = nullptr;
    Settings::Use(nullptr);
}

World* World::Current() {
    return g_world;
}

size_t World::NewStateSlot() {
    static size_t next = 0;
    return next++;
}

void World::AddStandardSystems() {
    AddSystem<PhysicsSystem>();
    AddSystem<EventSystem>();
    AddSystem<TweenSystem>();
    // After the tweens: an animated pose wins over a tween of the same value, and particles
    // emit from where things now stand.
    AddSystem<AnimationSystem>();
    AddSystem<RenderDataSystem>();
    AddSystem<AudioSystem>();
}

void World::Frame() {
    Frame(m_options.FixedFrameStep);
}

void World::Frame(double realDelta) {
    Scene& scene = *m_scene;
    Scene::SetCurrent(&scene);
    Time::State& t = Time::s;

    // 1. time. Only game time is clamped, so a stall does not teleport what moves with it; real
    // and unscaled time keep up with the wall clock (real-time waits, unscaled tweens, audio).
    double raw = std::max(0.0, realDelta);
    double clamped = std::min(raw, static_cast<double>(t.maximumDeltaTime));
    t.frameCount += 1;
    t.realtime += raw;
    t.unscaledDeltaTime = static_cast<float>(raw);
    t.unscaledTime += raw;
    const double scale = Time::TimeScale();
    t.deltaTime = static_cast<float>(clamped * scale);
    t.time += clamped * scale;
    Clock::AdvanceWithFrame(raw);
    for (auto& s : m_systems)
        s->BeginFrame(scene);

    // 2. Start
    scene.RunStarts();

    // 3. fixed steps, catching up on the clamped game time only
    m_fixedAccumulator += clamped * scale;
    while (m_fixedAccumulator + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        m_fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        scene.RunFixedUpdates();
        for (auto& s : m_systems)
            s->FixedStep(scene);
        t.inFixedStep = false;
    }

    // 4. input
    for (auto& s : m_systems)
        s->DeliverInput(scene);

    // 5. Update
    scene.RunUpdates();

    // 6. routines and delayed calls
    scene.RunRoutines();

    // 7. tweens
    for (auto& s : m_systems)
        s->AfterRoutines(scene);

    // 8. LateUpdate
    scene.RunLateUpdates();

    // 9. render
    for (auto& s : m_systems)
        s->Render(scene);

    // 10. end-of-frame routines
    scene.RunEndOfFrameRoutines();

    // 11. destruction
    scene.DestroyMarked();
    for (auto& s : m_systems)
        s->EndFrame(scene);
}

void World::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void World::Advance(double seconds) {
    double end = Time::UnscaledTime() + seconds - 1e-9;
    while (Time::UnscaledTime() < end)
        Frame();
}

} // namespace engine
