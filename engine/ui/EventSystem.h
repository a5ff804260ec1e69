#pragma once
// Delivers the frame's pointer events to the UI. Each event sets the pointer that the game
// reads (Input::PointerPosition) before it is delivered. A press goes to the top-most raycast
// target under it (highest canvas sort order, then the latest in hierarchy order) and from
// there up to the first object that handles presses; that object gets the release wherever it
// happens, and a click when the release is over it again. Moving more than DragThreshold
// pixels from the press starts a drag. Touches that no UI element takes go nowhere.

#include "engine/core/System.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace engine {

class Graphic;

class EventSystem : public System {
public:
    float DragThreshold = 10.f;      // screen pixels
    double MultiClickInterval = 0.3; // unscaled seconds between presses that count as one more click

    // The running World's event system, or null.
    static EventSystem* Current();

    void DeliverInput(Scene& scene) override;
    // Delivers one event at once (the frame delivers the queued ones in order).
    void Deliver(const PointerEvent& e);

    // The raycast targets under a screen point, top-most first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    // The top-most raycast target under a screen point, or null.
    static Graphic* Raycast(Vector2 screenPoint);
    static bool IsPointerOverUI(Vector2 screenPoint) { return Raycast(screenPoint) != nullptr; }
    // At the current pointer position.
    static bool IsPointerOverUI() { return IsPointerOverUI(Input::PointerPosition()); }

    // The state of a pointer that is down, or null.
    const PointerEventData* Pressed(int pointerId) const;

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
        Ref<GameObject> lastPress; // for counting clicks
    };

    void Press(PointerState& p, Vector2 position);
    void Move(PointerState& p, Vector2 position);
    void Release(PointerState& p, Vector2 position, bool allowClick);

    std::map<int, PointerState> m_pointers;
};

} // namespace engine
