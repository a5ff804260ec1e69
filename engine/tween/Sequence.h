#pragma once
// A sequence: a tween that plays other tweens and callbacks on its own timeline, one after
// another (Append), at a time (Insert) or alongside the last one placed (Join).

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// Timing: the sequence's own time runs linearly (its ease is ignored), on scaled time unless
// SetUpdate(true), after its own delay. A placed tween's delay and loops count inside its slot;
// set them before placing it. A placed tween reads its start value when the sequence reaches it,
// so a tween appended after a callback starts from what the callback set. Items that fall in
// the same frame run in timeline order (placement order where times are equal).
// Ownership: a placed tween is driven by the sequence, not by the TweenSystem, and is not seen by
// the by-target calls of Tweens (control the sequence instead); it must be fresh (not yet
// updated, in no other sequence, not looping forever) or it is refused with a logged error.
// Ending: killing the sequence kills what it has placed, where they stand; completing it runs
// everything left to its end, in timeline order, callbacks included. A placed tween killed or
// completed on its own is skipped; a placed tween whose target is destroyed is killed silently
// and the sequence goes on.
// A sequence is built from the moment it is made, by chaining:
//     Tweens::CreateSequence()->Append(a)->AppendCallback(f)->Append(b)->OnComplete(g);
class Sequence final : public Tween {
public:
    // Use Tweens::CreateSequence, which also hands it to the TweenSystem.
    Sequence() : Tween(nullptr, 0) {}

    // At the end of the sequence.
    SequencePtr Append(TweenPtr tween);
    // At the start time of the item placed last.
    SequencePtr Join(TweenPtr tween);
    // At `time` seconds of the sequence's timeline (may lengthen it).
    SequencePtr Insert(float time, TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    // Moves everything placed so far later by `seconds`.
    SequencePtr PrependInterval(float seconds);
    // Zero-duration callbacks.
    SequencePtr AppendCallback(std::function<void()> callback);
    SequencePtr InsertCallback(float time, std::function<void()> callback);

    // The object the sequence belongs to for the by-target calls of Tweens, and whose
    // destruction kills it; by default it has none.
    SequencePtr SetTarget(Object* target);

    // The Tween setters, returning the sequence.
    SequencePtr SetDelay(float seconds);
    SequencePtr SetUpdate(bool ignoreTimeScale);
    SequencePtr OnComplete(std::function<void()> callback);

private:
    struct Item {
        double Start;
        TweenPtr Child;                 // a placed tween, or
        std::function<void()> Callback; // a callback
        bool Fired = false;
    };

    SequencePtr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    bool Accepts(const TweenPtr& tween, const char* operation) const;
    void Place(double start, TweenPtr tween);
    void PlaceCallback(double start, std::function<void()> callback);
    void PlaceItem(Item item, double end);

    void Render(double time, bool callbacks) override;
    void OnKilled() override;
    void Release() override;
    bool AcceptsLoops() const override { return false; }

    std::vector<Item> m_items; // by start time, placement order among equal times
    double m_lastStart = 0;
};

} // namespace engine
