/*
 * Runs one playhead per controller layer. Advance moves the playheads and collects the events they
 * passed, poses the object, and only then fires the events. Play switches a layer and poses at
 * once, leaving events to the next Advance. A reset or a switch bumps the generation, by which a
 * running Advance knows to drop the events it still holds.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
// CurrentStateName returns a reference, so the case without a state needs a string that outlives
// the call.
const std::string kNoState;
} // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    // Must come before the reset, which indexes the controller's layers by the number of
    // playheads: three old playheads and a new controller with one layer would read past the end.
    m_layers.clear();
    ResetToDefaults();
}

void Animator::SyncLayers() {
    // The controller is shared and may have grown since it was set.
    int want = m_controller ? m_controller->LayerCount() : 0;
    // Only appends, so layers already playing keep their state and time. A layer without states
    // gets -1, which StateOf turns into null.
    while (LayerCount() < want) {
        const auto& layer = m_controller->Layers()[m_layers.size()];
        m_layers.push_back({layer.States.empty() ? -1 : layer.DefaultState, 0, true});
    }
}

void Animator::ResetToDefaults() {
    SyncLayers();
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const auto& layer = m_controller->Layers()[i];
        m_layers[i] = {layer.States.empty() ? -1 : layer.DefaultState, 0, true};
    }
    Rebind();
    Changed();
}

void Animator::OnDisable() {
    ResetToDefaults();
}

// Checks the layer against both the playheads and the controller, whose counts can differ until
// SyncLayers runs, and the state index against the layer's states. Callers need only test for
// null.
const AnimatorController::State* Animator::StateOf(int layer) const {
    if (!m_controller || layer < 0 || layer >= LayerCount() || layer >= m_controller->LayerCount())
        return nullptr;
    int s = m_layers[static_cast<size_t>(layer)].State;
    const auto& states = m_controller->Layers()[static_cast<size_t>(layer)].States;
    if (s < 0 || s >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<size_t>(s)];
}

bool Animator::HasState(std::string_view state, int layer) const {
    if (!m_controller) return false;
    if (layer >= 0) return m_controller->FindState(layer, state) >= 0;
    for (int l = 0; l < m_controller->LayerCount(); ++l)
        if (m_controller->FindState(l, state) >= 0) return true;
    return false;
}

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    SyncLayers();
    int found = -1;
    if (m_controller) {
        if (layer >= 0) {
            found = m_controller->FindState(layer, state);
        } else {
            // The search stops at the first layer that has the state and stores its index in
            // `layer`. If none has it, `layer` stays negative and the warning names no layer.
            for (int l = 0; l < m_controller->LayerCount() && found < 0; ++l)
                if ((found = m_controller->FindState(l, state)) >= 0) layer = l;
        }
    }
    if (found < 0) {
        Log::Warning("Animator on '" + Name() + "': no state '" + std::string(state) + "'" +
                     (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
        return;
    }
    LayerPlayhead& head = m_layers[static_cast<size_t>(layer)];
    if (!normalizedTime) {
        // Leaves before Changed and ApplyPose, so asking for the current state every frame neither
        // restarts it nor cuts off event delivery.
        if (head.State == found) return;
        head.Time = 0;
    } else {
        const auto& clip =
            m_controller->Layers()[static_cast<size_t>(layer)].States[static_cast<size_t>(found)].Clip;
        float length = clip ? clip->Length : 0.f;
        // Turns the fraction into seconds: 0.5 of a 2-second clip is 1.0. A negative fraction or a
        // state without a clip gives 0; there is no upper limit, so 1.5 gives 3.0.
        head.Time = std::max(0.0, double(*normalizedTime) * double(length));
    }
    head.State = found;
    head.Fresh = true;
    Changed();
    ApplyPose();
}

bool Animator::IsInState(std::string_view state, int layer) const {
    const auto* s = StateOf(layer);
    return s && s->Name == state;
}

const std::string& Animator::CurrentStateName(int layer) const {
    const auto* s = StateOf(layer);
    return s ? s->Name : kNoState;
}

float Animator::GetCurrentStateNormalizedTime(int layer) const {
    const auto* s = StateOf(layer);
    if (!s) return 0.f;
    // A clip of no length is over as soon as it starts.
    if (!s->Clip || s->Clip->Length <= 0) return 1.f;
    // Not clamped: 5 seconds into a 2-second clip gives 2.5.
    return static_cast<float>(m_layers[static_cast<size_t>(layer)].Time / double(s->Clip->Length));
}

void Animator::ApplyPose() {
    for (int l = 0; l < LayerCount(); ++l) {
        const auto* s = StateOf(l);
        if (!s || !s->Clip) continue;
        // Hold the clip: states can be switched by a setter of an earlier layer.
        std::shared_ptr<const AnimationClip> clip = s->Clip;
        SampleClip(*clip, clip->LocalTime(m_layers[static_cast<size_t>(l)].Time, clip->Wrap));
    }
}

void Animator::Advance(float deltaSeconds) {
    SyncLayers();
    if (!m_controller) return;
    // A negative delta or Speed counts as 0, and AddState keeps state speeds at 0 or above, so
    // playheads do not run backwards. A delta of 0.1 at Speed 2 in a state of speed 0.5 moves the
    // playhead by 0.1 seconds.
    double step = std::max(0.f, deltaSeconds) * std::max(0.f, Speed);
    m_events.clear();
    for (int l = 0; l < LayerCount(); ++l) {
        LayerPlayhead& head = m_layers[static_cast<size_t>(l)];
        const auto* s = StateOf(l);
        if (!s) continue;
        double from = head.Time, to = head.Time + step * double(s->Speed);
        // Fresh is true only for the first advance after a start, reset or switch, and is passed
        // on so that events exactly at the starting point are counted.
        if (s->Clip) s->Clip->CollectEvents(from, to, head.Fresh, s->Clip->Wrap, m_events);
        head.Time = to;
        head.Fresh = false;
    }
    std::vector<ClipEvent> events;
    events.swap(m_events); // a handler may advance this animator again
    uint64_t generation = Generation();
    ApplyPose();
    // A pose that switched this animator off has reset it: the events belonged to the old playback.
    if (Generation() != generation || !Fire(events)) return;
    // Gives the buffer back for its capacity. This is reached only when Fire returned true; after
    // false the animator may be destroyed, and its members must not be touched.
    events.clear();
    m_events.swap(events);
}

} // namespace engine
