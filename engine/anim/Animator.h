#pragma once
// Plays an AnimatorController: one current state per layer, each with its own playhead; layers
// are applied in order, so a later layer wins on a property both animate. Play switches states
// at once (no cross-fades). The animation system advances it once a frame, after the routines.
//
// Play(state, layer, t) with t in 0..1 starts at that fraction and poses the object at once, in
// the same call; t = 1 is the end pose. The events at the starting point fire on the next
// advance (later the same frame when called from Update or a routine): an event exactly at the
// clip's end therefore fires once after Play(state, layer, 1), as it would after playing through.
// Without t, a state that is already current keeps its time; another starts at 0.
//
// Switching the object (or the component) off returns every layer to its default state at
// time 0, so it comes back as new. Properties that no current state animates keep their values.

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorController.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public AnimationPlayer, public Listed<Animator> {
public:
    enum class UpdateMode {
        Normal,       // scaled game time
        UnscaledTime, // real frame time: goes on while the game is paused by a time scale of 0
    };

    UpdateMode Mode = UpdateMode::Normal;
    float Speed = 1.f; // multiplies every state's speed; ≥ 0

    const std::shared_ptr<const AnimatorController>& Controller() const { return m_controller; }
    // Every layer starts in its default state at time 0.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // layer -1: the first layer that has the state. An unknown state is logged and ignored.
    void Play(std::string_view state, int layer = -1, std::optional<float> normalizedTime = std::nullopt);

    bool HasState(std::string_view state, int layer = -1) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Empty when the layer has no state.
    const std::string& CurrentStateName(int layer = 0) const;
    // Time over the clip's length; past 1 after a state has played through (a loop's whole part
    // counts its laps). 0 for a layer without a state.
    float GetCurrentStateNormalizedTime(int layer = 0) const;
    int LayerCount() const { return static_cast<int>(m_layers.size()); }

    // Moves every layer's playhead on by deltaSeconds × speeds, poses the object and fires the
    // events passed. The animation system calls it with the frame's delta.
    void Advance(float deltaSeconds);
    // Poses the object as the current states stand, without moving or firing anything.
    void ApplyPose();

protected:
    void OnDisable() override;

private:
    struct LayerPlayhead {
        int State = -1;
        double Time = 0; // seconds since the state started, unbounded
        bool Fresh = true;
    };

    void ResetToDefaults();
    void SyncLayers();
    const AnimatorController::State* StateOf(int layer) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<LayerPlayhead> m_layers;
    std::vector<ClipEvent> m_events;
};

} // namespace engine
