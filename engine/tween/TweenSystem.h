#pragma once
// The engine system that runs the tweens: once per frame after routines (scaled or unscaled
// time per tween), in creation order, and the by-target kill and complete behind Tweens.h.

#include "engine/core/System.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class TweenSystem final : public System {
public:
    TweenSystem();
    ~TweenSystem() override; // kills the tweens it still runs
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system of the running World, or null.
    static TweenSystem* Current();

    void BeginFrame(Scene&) override { ++m_frame; }
    void AfterRoutines(Scene&) override;

    // One tween step with these frame deltas. Tweens made while it runs (in callbacks) wait for
    // the next step; finished tweens leave the list after it.
    void Update(float deltaTime, float unscaledDeltaTime);

    void Add(TweenPtr tween);

    // By target: the tweens the system runs itself that were made on `target` and play when
    // the call begins (tweens placed in sequences belong to their sequence). Each returns how
    // many it ended.
    int KillAll(const Object* target, bool complete);
    int CompleteAll(const Object* target, bool withCallbacks);
    bool IsTweening(const Object* target) const;
    int KillEverything();

    // Tweens it runs that still play.
    size_t PlayingCount() const;

private:
    template <class F> int ForTarget(const Object* target, F&& action);
    void RemoveEnded();

    std::vector<TweenPtr> m_tweens; // creation order
    std::vector<TweenPtr> m_ended;  // reused for removal
    uint64_t m_frame = 0;
};

} // namespace engine
