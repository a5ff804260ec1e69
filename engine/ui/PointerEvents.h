#pragma once
// Pointer events as the event system hands them to UI components: the record of one pointer's
// press, and the interfaces a component implements to receive each kind of event. The event
// system finds a handler by walking up from the touched element to the first object with an
// enabled component implementing the interface, and calls every such component there.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

struct PointerEventData {
    int PointerId = 0;
    Vector2 Position;      // screen pixels, as of this event
    Vector2 PressPosition; // where the press began
    Vector2 Delta;         // since the previous event of this pointer
    // The object that took the press: it receives the up and the click.
    Ref<GameObject> PressedObject;
    // The object that receives the drag events.
    Ref<GameObject> DragObject;
    // The raycast target under the pointer at this event (null over nothing).
    Ref<GameObject> HitObject;
    // Presses in quick succession on the same object: 1 for the first, 2 for a double tap, ...
    int ClickCount = 0;
    double ClickTime = 0; // unscaled time of the press
    bool Dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

} // namespace engine
