/*
 * Places tweens and callbacks on one timeline and plays them as time passes. Calls that place
 * something work out a start time and end in PlaceItem, which keeps the list sorted and lengthens
 * the pass to cover the new item. The base class then calls Render with the current time, and
 * Render walks the list from the front, giving children their own local time. When the sequence
 * ends, Stop calls OnKilled (for a kill only) before Release, so the children are still listed
 * when they must be killed.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {

SequencePtr Sequence::Append(TweenPtr tween) {
    if (Accepts(tween, "Append")) Place(PassDuration(), std::move(tween));
    return Self();
}

SequencePtr Sequence::Join(TweenPtr tween) {
    if (Accepts(tween, "Join")) Place(m_lastStart, std::move(tween));
    return Self();
}

SequencePtr Sequence::Insert(float time, TweenPtr tween) {
    if (Accepts(tween, "Insert")) Place(std::max(0.f, time), std::move(tween));
    return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
    // The gap acts as the last item placed: at length 2, AppendInterval(1) makes a following Join
    // start at 2 and an Append at 3.
    m_lastStart = PassDuration();
    SetDuration(PassDuration() + std::max(0.f, seconds));
    return Self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
    double shift = std::max(0.f, seconds);
    // One shift for all items keeps the list sorted without a new sort.
    for (Item& item : m_items)
        item.Start += shift;
    m_lastStart += shift;
    SetDuration(PassDuration() + shift);
    return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
    PlaceCallback(PassDuration(), std::move(callback));
    return Self();
}

SequencePtr Sequence::InsertCallback(float time, std::function<void()> callback) {
    PlaceCallback(std::max(0.f, time), std::move(callback));
    return Self();
}

SequencePtr Sequence::SetTarget(Object* target) {
    m_target = target ? target->GetHandle() : nullptr;
    return Self();
}

SequencePtr Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return Self();
}

SequencePtr Sequence::SetUpdate(bool ignoreTimeScale) {
    Tween::SetUpdate(ignoreTimeScale);
    return Self();
}

SequencePtr Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return Self();
}

bool Sequence::Accepts(const TweenPtr& tween, const char* operation) const {
    const char* problem = nullptr;
    if (!IsPlaying())
        problem = "the sequence has ended";
    else if (!tween)
        problem = "no tween given";
    else if (!tween->IsPlaying() || tween->m_begun || tween->m_position > 0)
        problem = "the tween has already run";
    else if (tween->m_inSequence)
        problem = "the tween is already in a sequence";
    else if (tween->m_loops < 0 && tween->PassDuration() > 0)
        problem = "the tween loops forever";
    // Climbs from this sequence through its parents. With B placed in A, B->Append(A) is caught at
    // the second step; let through, the two would own each other.
    for (const Tween* t = this; !problem && t; t = t->m_parent)
        if (t == tween.get()) problem = "the sequence would contain itself";
    if (!problem) return true;
    Log::Error(std::string("Sequence::") + operation + ": " + problem + "; not placed");
    return false;
}

void Sequence::Place(double start, TweenPtr tween) {
    tween->m_inSequence = true;
    tween->m_parent = this;
    // Taken before the tween is moved away below. Start 1, delay 0.5 and two loops of 1 s give an
    // end of 3.5.
    double end = start + tween->m_delay + tween->PlayTime();
    PlaceItem(Item{start, std::move(tween), nullptr}, end);
}

void Sequence::PlaceCallback(double start, std::function<void()> callback) {
    if (!IsPlaying()) {
        Log::Error("Sequence: the sequence has ended; callback not placed");
        return;
    }
    PlaceItem(Item{start, nullptr, std::move(callback)}, start);
}

void Sequence::PlaceItem(Item item, double end) {
    m_lastStart = item.Start;
    // upper_bound finds the spot after items of equal start, which keeps placement order among
    // them.
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.Start,
                               [](double start, const Item& other) { return start < other.Start; });
    m_items.insert(at, std::move(item));
    SetDuration(std::max(PassDuration(), end));
}

void Sequence::Render(double time, bool callbacks) {
    // By index and without references held across calls: a callback may place more items or
    // end the sequence, which clears the list.
    for (size_t i = 0; IsPlaying() && i < m_items.size(); ++i) {
        // The list is sorted, so nothing after this item is due either.
        if (m_items[i].Start > time + kTimeEpsilon) break;
        if (TweenPtr child = m_items[i].Child) {
            child->MoveTo(time - m_items[i].Start, callbacks);
        } else if (!m_items[i].Fired) {
            // Marked before the call, since the index may point at another item afterwards. A
            // callback passed over because callbacks are off counts as fired too.
            m_items[i].Fired = true;
            auto callback = m_items[i].Callback; // the list may change while it runs
            if (callbacks && callback) callback();
        }
    }
}

void Sequence::OnKilled() {
    auto items = m_items; // what the children captured is destroyed as they are killed
    for (Item& item : items)
        if (item.Child) item.Child->Kill();
}

void Sequence::Release() {
    // m_parent is a plain pointer, and a child held elsewhere may outlive this sequence.
    for (Item& item : m_items)
        if (item.Child) item.Child->m_parent = nullptr;
    auto items = std::move(m_items); // destroyed after the list is empty
    m_items.clear();
}

} // namespace engine
