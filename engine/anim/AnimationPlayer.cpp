/*
 * Poses an object from a clip and delivers the clip's events. SampleClip gets one target per track
 * from BindingFor, evaluates the curves, writes plain floats at once and gathers vector components
 * so that a vector is set once, after the loop. Fire runs an event's own callback, then the
 * listeners, and gives up as soon as the player is gone or its generation has moved on.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

int AnimationPlayer::AddEventListener(Listener listener) {
    int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void AnimationPlayer::RemoveEventListener(int id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

std::shared_ptr<const AnimationPlayer::Binding> AnimationPlayer::BindingFor(const AnimationClip& clip) {
    // A kept binding is matched by clip address and track count, so adding a track leads to a new
    // search. A path changed in place leaves the count alone and is seen only after Rebind.
    for (const auto& b : m_bindings)
        if (b->Clip == &clip && b->Targets.size() == clip.Tracks().size()) return b;
    std::erase_if(m_bindings, [&](const auto& b) { return b->Clip == &clip; });
    auto b = std::make_shared<Binding>(Binding{&clip, {}});
    Transform* root = GetTransform();
    for (const AnimationTrack& track : clip.Tracks()) {
        Transform* t = track.Path.empty() ? root : root->Find(track.Path);
        if (!t)
            Log::Warning("Animation clip '" + clip.Name + "' on '" + Name() + "': no object at '" +
                         track.Path + "'");
        // A missing target still gets a null entry, so that Targets[i] stays in step with track i.
        b->Targets.emplace_back(t ? t->GetGameObject() : nullptr);
    }
    m_bindings.push_back(b);
    return b;
}

void AnimationPlayer::SampleClip(const AnimationClip& clip, float localTime) {
    // Setters may switch objects off and on, which can rebind this player or sample it again:
    // hold the binding and work on a list of our own.
    std::shared_ptr<const Binding> binding = BindingFor(clip);
    // m_pending only lends its capacity: while it is swapped out, a nested sample works on the
    // member without touching this list.
    std::vector<PendingVector> pending;
    pending.swap(m_pending);
    pending.clear();
    const auto& tracks = clip.Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        GameObject* target = binding->Targets[i].Get();
        const AnimatedProperty* prop = clip.TrackProperty(i);
        if (!target || !prop) continue;
        float value = tracks[i].Curve.Evaluate(localTime);
        if (!prop->Vector) {
            if (prop->Set) prop->Set(*target, value);
            continue;
        }
        auto it = std::find_if(pending.begin(), pending.end(), [&](const PendingVector& p) {
            return p.Target == target && p.Vector == prop->Vector;
        });
        if (it == pending.end()) {
            pending.push_back({target, prop->Vector, {}, 0});
            it = pending.end() - 1;
        }
        it->Value[prop->Component] = value;
        it->Mask |= 1u << prop->Component;
    }
    for (const PendingVector& p : pending) {
        // A mask of 7 (1 | 2 | 4) means all three components are animated and Get can be skipped.
        // With y alone the mask is 2: x and z come from Get, and only v[1] is replaced.
        Vector3 v = p.Mask == 7u ? p.Value : p.Vector->Get(*p.Target);
        for (int c = 0; c < 3; ++c)
            if (p.Mask & (1u << c)) v[c] = p.Value[c];
        p.Vector->Set(*p.Target, v);
    }
    m_pending.swap(pending);
}

bool AnimationPlayer::Fire(const std::vector<ClipEvent>& events) {
    if (events.empty()) return true;
    Ref<AnimationPlayer> self(this);
    uint64_t generation = m_generation;
    for (const ClipEvent& e : events) {
        if (e.Callback) e.Callback(*GetGameObject(), e);
        // The Ref is tested first, because m_generation cannot be read once the player is
        // destroyed.
        if (!self || m_generation != generation) return false;
        // A copy: a listener may add or remove listeners.
        auto listeners = m_listeners;
        for (auto& [id, listener] : listeners) {
            listener(e);
            if (!self || m_generation != generation) return false;
        }
    }
    return true;
}

} // namespace engine
