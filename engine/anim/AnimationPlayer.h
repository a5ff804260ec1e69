#pragma once
// What the Animator and the legacy Animation share: applying a clip's pose to the animated
// object and its descendants (targets found by path once, then kept), and handing the events the
// playhead passed to the clip's callbacks and to this player's listeners.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AnimationPlayer : public Component {
public:
    using Listener = std::function<void(const ClipEvent&)>;

    // Called for every event of every clip this player plays, after the event's own callback.
    // Returns an id for RemoveEventListener.
    int AddEventListener(Listener listener);
    void RemoveEventListener(int id);

protected:
    AnimationPlayer() = default;

    // Poses the object as `clip` is at `localTime` seconds.
    void SampleClip(const AnimationClip& clip, float localTime);
    // Finds the targets again on the next sample (after the hierarchy or the clips changed).
    void Rebind() { m_bindings.clear(); }
    // Bumped whenever the playback changes under the player's feet (a new state, a reset): event
    // delivery stops when a handler caused such a change, since the rest belong to the old playback.
    void Changed() { ++m_generation; }
    uint64_t Generation() const { return m_generation; }
    // Delivers events in order; false when a handler destroyed this player or changed its playback.
    bool Fire(const std::vector<ClipEvent>& events);

private:
    struct Binding {
        const AnimationClip* Clip;
        std::vector<Ref<GameObject>> Targets; // one per track; null where the path leads nowhere
    };
    struct PendingVector {
        GameObject* Target;
        const AnimatedVector* Vector;
        Vector3 Value;
        unsigned Mask;
    };

    std::shared_ptr<const Binding> BindingFor(const AnimationClip& clip);

    std::vector<std::shared_ptr<Binding>> m_bindings;
    std::vector<PendingVector> m_pending;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 1;
    uint64_t m_generation = 0;
};

} // namespace engine
