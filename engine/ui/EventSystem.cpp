/*
 * Turns raw pointer events into handler calls on UI objects. Deliver keeps one state per pointer
 * id and passes it to Press, Move or Release. Press picks the objects that will receive the press
 * and the drag, and the later steps use those stored targets rather than whatever lies under the
 * pointer. Targets are held as Refs and fetched again after handlers run, since a handler may
 * destroy them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

namespace {

// The cast goes sideways from Component to the handler interface, so it succeeds for a component
// class that also inherits Handler.
template <class Handler> bool Handles(const GameObject* obj) {
    for (Component* c : obj->GetComponents<Component>())
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c)) return true;
    return false;
}

// The first object, walking up from obj, with an enabled component implementing Handler.
template <class Handler> GameObject* FindHandler(GameObject* obj) {
    for (Transform* t = obj ? obj->GetTransform() : nullptr; t; t = t->Parent())
        if (Handles<Handler>(t->GetGameObject())) return t->GetGameObject();
    return nullptr;
}

// Calls every enabled Handler component of the object. A handler may switch off, destroy or
// add components, so the list is taken first and each is checked again before its call.
template <class Handler, class Call> void Execute(GameObject* obj, Call&& call) {
    if (!obj) return;
    std::vector<Ref<Component>> targets;
    for (Component* c : obj->GetComponents<Component>())
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c)) targets.emplace_back(c);
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        // Casting a null pointer yields null, so a component destroyed by an earlier handler is
        // skipped before c is dereferenced.
        auto* handler = dynamic_cast<Handler*>(c);
        if (handler && c->IsActiveAndEnabled()) call(*handler);
    }
}

GameObject* ObjectOf(Graphic* g) {
    return g ? g->GetGameObject() : nullptr;
}

} // namespace

EventSystem* EventSystem::Current() {
    World* world = World::Current();
    return world ? world->GetSystem<EventSystem>() : nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    // Front to back: the last canvas drawn, and in it the last graphic drawn, comes first.
    std::vector<Canvas*> canvases = Canvas::DrawOrder();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        std::vector<Graphic*> targets = (*canvas)->Graphics(true);
        for (auto g = targets.rbegin(); g != targets.rend(); ++g)
            if ((*g)->HitTest(screenPoint)) hits.push_back(*g);
    }
    return hits;
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
    std::vector<Graphic*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

const PointerEventData* EventSystem::Pressed(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    // The returned pointer refers to the live entry in the map, so its contents change as further
    // events arrive.
    return it != m_pointers.end() && it->second.down ? &it->second.data : nullptr;
}

void EventSystem::DeliverInput(Scene&) {
    PointerEvent e;
    while (Input::Pop(e))
        Deliver(e);
}

void EventSystem::Deliver(const PointerEvent& e) {
    // The entry is created on first use and kept after release, because click counting needs the
    // previous press. Map entries do not move, so the reference survives a handler that delivers
    // an event for another pointer.
    PointerState& p = m_pointers[e.PointerId];
    p.data.PointerId = e.PointerId;
    switch (e.Kind) {
    case PointerEvent::Type::Down:
        // A press whose release was lost (a cancelled touch) ends where it was, without a click.
        if (p.down) Release(p, p.data.Position, false);
        // Set before Press so that down handlers read the new position, but after the lost press
        // has been ended.
        Input::SetPointer(e.Position, true);
        Press(p, e.Position);
        break;
    case PointerEvent::Type::Move:
        // A move without a press, such as a hovering mouse, updates the pointer but reaches no
        // handler.
        Input::SetPointer(e.Position, p.down);
        if (p.down) Move(p, e.Position);
        break;
    case PointerEvent::Type::Up:
        Input::SetPointer(e.Position, false);
        if (p.down) Release(p, e.Position, true);
        break;
    }
}

void EventSystem::Press(PointerState& p, Vector2 position) {
    PointerEventData& d = p.data;
    d.Position = d.PressPosition = position;
    d.Delta = {};
    d.Dragging = false;
    p.down = true;

    GameObject* hit = ObjectOf(Raycast(position));
    d.HitObject = hit;
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // An object that handles only clicks can still become the pressed object, which Release
    // requires for a click.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    d.PressedObject = press;
    // Searched separately from the press, so a button can take the press while an ancestor takes
    // the drag.
    d.DragObject = FindHandler<IDragHandler>(hit);

    double now = Time::UnscaledTime();
    // The interval runs from the previous press on the same object, not from the first. At 0.3
    // seconds, presses at 1.0, 1.2 and 1.4 count 1, 2, 3, and one at 1.8 starts again at 1.
    if (press && p.lastPress.Get() == press && now - d.ClickTime < MultiClickInterval)
        ++d.ClickCount;
    else
        d.ClickCount = 1;
    d.ClickTime = now;
    p.lastPress = press;

    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::Move(PointerState& p, Vector2 position) {
    PointerEventData& d = p.data;
    // Must be computed before Position is overwritten, or it would be zero.
    d.Delta = position - d.Position;
    d.Position = position;
    d.HitObject = ObjectOf(Raycast(position));
    GameObject* drag = d.DragObject.Get();
    if (!drag) return;
    // Measured from the press point, so slow movement adds up. Once set, Dragging stays on until
    // release, even if the pointer comes back within the threshold.
    if (!d.Dragging && Vector2::Distance(position, d.PressPosition) > DragThreshold) {
        d.Dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    // The move that starts the drag also sends its first OnDrag. The object is read again because
    // the begin handler may have destroyed it.
    if (d.Dragging) Execute<IDragHandler>(d.DragObject.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// Handlers run in the order up, click, end drag. A lost press passes allowClick as false but still
// gets its up and end-drag calls, so receivers can leave their pressed or dragging state.
void EventSystem::Release(PointerState& p, Vector2 position, bool allowClick) {
    PointerEventData& d = p.data;
    d.Delta = position - d.Position;
    d.Position = position;
    GameObject* hit = ObjectOf(Raycast(position));
    d.HitObject = hit;

    GameObject* press = d.PressedObject.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Over the pressed object at the moment of release; the up handler may have destroyed it.
    press = d.PressedObject.Get();
    // The search climbs from the hit graphic, so releasing over a child of the pressed object
    // counts, unless something nearer handles clicks itself.
    if (allowClick && press && FindHandler<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.Dragging) Execute<IEndDragHandler>(d.DragObject.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });

    // Cleared only after the handlers have run, since they receive this data. lastPress, ClickTime
    // and ClickCount stay for the next press.
    p.down = false;
    d.Dragging = false;
    d.PressedObject = nullptr;
    d.DragObject = nullptr;
}

} // namespace engine
