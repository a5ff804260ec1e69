// The UI canvas and its event system: layout to the screen, which element a touch reaches,
// presses, releases, clicks and drags, canvas groups, buttons and rich-text labels.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "support/engine/SceneTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every pointer event it receives, with the pointer position the game would read.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    std::vector<std::string> Log;
    // Read from Input and not from the event, so it shows what game code polling Input inside a
    // press handler would see.
    Vector2 PointerAtDown;
    Vector2 LastDelta;

    void OnPointerDown(PointerEventData&) override {
        Log.push_back("down");
        PointerAtDown = Input::PointerPosition();
    }
    void OnPointerUp(PointerEventData&) override { Log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { Log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { Log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        Log.push_back("drag");
        LastDelta = e.Delta;
    }
    void OnEndDrag(PointerEventData&) override { Log.push_back("end"); }
};

using Events = std::vector<std::string>;

struct UiTest : test::SceneTest {
    Canvas* canvas = MakeCanvas("canvas");

    // Device is set through static calls, so its state outlives the fixture. Putting back a
    // default DeviceInfo keeps one test's device settings from reaching the next.
    ~UiTest() override { Device::SetInfo(DeviceInfo{}); }

    Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto* c = scene.CreateObject<RectTransform>(name)->AddComponent<Canvas>();
        c->SortOrder = sortOrder;
        return c;
    }
    // An image at a rectangle of canvas units (origin bottom-left) under a parent.
    GameObject* MakeElement(const std::string& name, Rect r, Transform* parent = nullptr) {
        GameObject* obj = scene.CreateObject<RectTransform>(name, parent ? parent : canvas->GetTransform());
        auto* rt = static_cast<RectTransform*>(obj->GetTransform());
        // Rectangles are given in canvas units even for nested elements, so the parent's corner is
        // subtracted: an element wanted at 150, 150 under a parent at 100, 100 gets the offset 50,
        // 50. The parent must already be in its final place.
        Rect p = LayoutRect(rt->Parent());
        rt->Place({0, 0}, {r.x - p.x, r.y - p.y}, {r.width, r.height}, {0, 0});
        obj->AddComponent<Image>();
        return obj;
    }
    Probe* MakeProbe(const std::string& name, Rect r, Transform* parent = nullptr) {
        return MakeElement(name, r, parent)->AddComponent<Probe>();
    }
    // The listener keeps the raw pointer, so the counter has to stay alive for as long as the
    // button can still be clicked.
    Button* MakeButton(const std::string& name, Rect r, int* clicks) {
        auto* b = MakeElement(name, r)->AddComponent<Button>();
        b->OnClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Events wait here until world.Frame() hands them out in the order pushed. Down, Move and Up
    // leave the id at 0, so they speak for the same pointer.
    void Push(PointerEvent::Type kind, Vector2 at, int id = 0) { Input::Push(PointerEvent{kind, at, id}); }
    void Down(Vector2 at) { Push(PointerEvent::Type::Down, at); }
    void Move(Vector2 at) { Push(PointerEvent::Type::Move, at); }
    void Up(Vector2 at) { Push(PointerEvent::Type::Up, at); }
    void Tap(Vector2 at) {
        Down(at);
        Up(at);
        world.Frame();
    }
};

TEST_F(UiTest, PressGoesToTheTopMostTargetUnderIt) {
    // Two overlapping probes, "a" below and "b" above unless the case rearranges them; a tap in
    // the overlap reaches the one expected.
    struct Case {
        const char* name;
        void (*arrange)(UiTest&, Probe* a, Probe* b);
        const char* expected; // "" for neither
    };
    const Case cases[] = {
        {"later sibling on top", [](UiTest&, Probe*, Probe*) {}, "b"},
        {"moved to the front", [](UiTest&, Probe* a, Probe*) { a->GetTransform()->SetAsLastSibling(); }, "a"},
        {"child above parent",
         [](UiTest&, Probe* a, Probe* b) {
             b->GetTransform()->SetParent(a->GetTransform());
             static_cast<RectTransform*>(b->GetTransform())->SetAnchoredPosition({50, 50});
             a->GetTransform()->SetAsLastSibling();
         },
         "b"},
        {"higher canvas order above later sibling",
         [](UiTest& t, Probe* a, Probe*) {
             a->GetTransform()->SetParent(t.MakeCanvas("top", 5)->GetTransform());
         },
         "a"},
        {"lower canvas order below",
         [](UiTest& t, Probe*, Probe* b) {
             b->GetTransform()->SetParent(t.MakeCanvas("low", -1)->GetTransform());
         },
         "a"},
        {"nested canvas that sorts itself above a higher root canvas",
         [](UiTest& t, Probe* a, Probe* b) {
             b->GetTransform()->SetParent(t.MakeCanvas("over", 3)->GetTransform());
             Canvas* nested = t.MakeElement("nested", {0, 0, 720, 1280})->AddComponent<Canvas>();
             nested->GetComponent<Image>()->RaycastTarget = false;
             nested->OverrideSorting = true;
             nested->SortOrder = 5;
             a->GetTransform()->SetParent(nested->GetTransform());
         },
         "a"},
        {"nested canvas without its own sorting stays in its tree",
         [](UiTest& t, Probe* a, Probe* b) {
             b->GetTransform()->SetParent(t.MakeCanvas("over", 3)->GetTransform());
             Canvas* nested = t.MakeElement("nested", {0, 0, 720, 1280})->AddComponent<Canvas>();
             nested->GetComponent<Image>()->RaycastTarget = false;
             nested->SortOrder = 5;
             a->GetTransform()->SetParent(nested->GetTransform());
         },
         "b"},
        {"inactive top", [](UiTest&, Probe*, Probe* b) { b->GetGameObject()->SetActive(false); }, "a"},
        {"disabled top image", [](UiTest&, Probe*, Probe* b) { b->GetComponent<Image>()->SetEnabled(false); },
         "a"},
        {"top image not a raycast target",
         [](UiTest&, Probe*, Probe* b) { b->GetComponent<Image>()->RaycastTarget = false; }, "a"},
        {"top image catches but its handler is off: nobody",
         [](UiTest&, Probe*, Probe* b) { b->SetEnabled(false); }, ""},
        {"switched-off canvas", [](UiTest& t, Probe*, Probe*) { t.canvas->SetEnabled(false); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* a = MakeProbe("a", {100, 100, 200, 200});
        Probe* b = MakeProbe("b", {150, 150, 200, 200});
        Ref<Probe> bRef = b; // may go with a
        c.arrange(*this, a, b);
        Tap({200, 200});
        EXPECT_EQ(a->Log, std::string(c.expected) == "a" ? (Events{"down", "up", "click"}) : Events{});
        EXPECT_EQ(b->Log, std::string(c.expected) == "b" ? (Events{"down", "up", "click"}) : Events{});
        scene.DestroyImmediate(a->GetGameObject());
        if (bRef) scene.DestroyImmediate(bRef->GetGameObject());
        canvas->SetEnabled(true);
    }
}

TEST_F(UiTest, ANestedCanvasThatSortsItselfIsDrawnOnceInItsOwnPlace) {
    Canvas* over = MakeCanvas("over", 3);
    GameObject* nestedObj = MakeElement("nested", {100, 100, 200, 200});
    auto* nested = nestedObj->AddComponent<Canvas>();
    nested->OverrideSorting = true;
    nested->SortOrder = 5;
    GameObject* inner = MakeElement("inner", {150, 150, 20, 20}, nestedObj->GetTransform());
    EXPECT_EQ(Canvas::DrawOrder(), (std::vector<Canvas*>{canvas, over, nested}));
    auto drawnBy = [](const Canvas* c, const GameObject* obj) {
        auto g = c->Graphics();
        return std::count(g.begin(), g.end(), obj->GetComponent<Image>());
    };
    EXPECT_EQ(drawnBy(canvas, inner), 0) << "its parent's tree leaves it out";
    EXPECT_EQ(drawnBy(nested, inner), 1);
    // Its layout is still the root canvas's.
    EXPECT_EQ(nested->ScaleFactor(), canvas->ScaleFactor());
    EXPECT_EQ(canvas->ScreenRectOf(inner->GetTransform()).x, 150 * canvas->ScaleFactor());
    // A switched-off canvas above it hides it with the rest of its tree.
    canvas->SetEnabled(false);
    EXPECT_EQ(Canvas::DrawOrder(), (std::vector<Canvas*>{over}));
}

TEST_F(UiTest, AMaskClipsWhatIsHitToItsRectangleAndMasksNest) {
    GameObject* outer = MakeElement("outer", {100, 100, 300, 300});
    outer->GetComponent<Image>()->RaycastTarget = false;
    outer->AddComponent<RectMask>();
    GameObject* inner = MakeElement("inner", {250, 100, 300, 300}, outer->GetTransform());
    inner->GetComponent<Image>()->RaycastTarget = false;
    inner->AddComponent<RectMask>();
    // A card that reaches out of both masks.
    Probe* card = MakeProbe("card", {200, 150, 400, 100}, inner->GetTransform());
    EXPECT_EQ(RectMask::ClipOf(card->GetTransform()), (Rect{250, 100, 150, 300}));
    Tap({300, 200}); // inside both
    Tap({220, 200}); // inside the outer mask, outside the inner
    Tap({450, 200}); // inside the inner mask, outside the outer
    EXPECT_EQ(card->Log, (Events{"down", "up", "click"}));
    // A mask switched off clips no more.
    inner->GetComponent<RectMask>()->SetEnabled(false);
    outer->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_FALSE(RectMask::ClipOf(card->GetTransform()).has_value());
    Tap({450, 200});
    EXPECT_EQ(card->Log.size(), 6u);
}

TEST_F(UiTest, HandlerIsFoundWalkingUpFromTheHit) {
    Probe* parent = MakeProbe("parent", {0, 0, 400, 400});
    GameObject* icon = MakeElement("icon", {50, 50, 100, 100}, parent->GetTransform());
    Tap({60, 60});
    EXPECT_EQ(parent->Log, (Events{"down", "up", "click"}));
    EXPECT_EQ(parent->PointerAtDown, (Vector2{60, 60}));
    // A switched-off handler on the way is passed over.
    Probe* iconProbe = icon->AddComponent<Probe>();
    // Unlike the disabled handler in the stacking test, this one has an enabled handler among its
    // ancestors, so the climb goes on and the press still arrives.
    iconProbe->SetEnabled(false);
    parent->Log.clear();
    Tap({60, 60});
    EXPECT_EQ(parent->Log, (Events{"down", "up", "click"}));
    EXPECT_TRUE(iconProbe->Log.empty());
}

// The up event follows the pressed object, while a click also needs the release to be over that
// object. b lies at the first release point and must hear nothing, as it was not pressed.
TEST_F(UiTest, ReleaseGoesToThePressedObjectWherever) {
    Probe* a = MakeProbe("a", {0, 0, 100, 100});
    Probe* b = MakeProbe("b", {300, 300, 100, 100});
    struct Case {
        const char* name;
        Vector2 release;
    };
    for (const Case& c : {Case{"over another element", {350, 350}}, Case{"over nothing", {600, 1000}},
                          Case{"off the screen", {-50, 2000}}}) {
        SCOPED_TRACE(c.name);
        a->Log.clear();
        Down({50, 50});
        world.Frame();
        EXPECT_TRUE(Input::PointerHeld());
        Up(c.release);
        world.Frame();
        // No drag is logged although the release is hundreds of pixels away: a drag starts on a
        // Move event, and none was pushed.
        EXPECT_EQ(a->Log, (Events{"down", "up"})); // no click: released elsewhere
        EXPECT_TRUE(b->Log.empty());
        EXPECT_EQ(Input::PointerPosition(), c.release);
        EXPECT_FALSE(Input::PointerHeld());
    }
    // Back over the pressed object in the same press: a click.
    a->Log.clear();
    // The move to 350, 350 starts a drag and leaves the object, but the release at 90, 90 is back
    // within 0 to 100. The drag does not cancel the click, and the order is up, click, then end.
    Down({50, 50});
    Move({350, 350});
    Up({90, 90});
    world.Frame();
    EXPECT_EQ(a->Log, (Events{"down", "begin", "drag", "up", "click", "end"}));
}

// The click is decided at release: the button must still be active, enabled and interactable, and
// the release must be over it or its label. The buttons span 100 to 300 and 400 to 600 across, so
// 350, 150 falls in the gap between them.
TEST_F(UiTest, ButtonClicksOnlyWhenReleasedOverItWhileInteractable) {
    struct Case {
        const char* name;
        void (*between)(Button*); // between press and release
        Vector2 release;
        bool clicks;
    };
    const Case cases[] = {
        {"released over it", [](Button*) {}, {150, 150}, true},
        {"released over its label", [](Button*) {}, {110, 110}, true},
        {"released outside", [](Button*) {}, {350, 150}, false},
        {"released over the next button", [](Button*) {}, {450, 150}, false},
        {"made non-interactable", [](Button* b) { b->SetInteractable(false); }, {150, 150}, false},
        {"group not interactable",
         [](Button* b) { b->GetGameObject()->AddComponent<CanvasGroup>()->Interactable = false; },
         {150, 150},
         false},
        {"deactivated", [](Button* b) { b->GetGameObject()->SetActive(false); }, {150, 150}, false},
        {"switched off", [](Button* b) { b->SetEnabled(false); }, {150, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listeners point at these locals, so both buttons are destroyed before the iteration
        // ends.
        int clicks = 0, otherClicks = 0;
        Button* button = MakeButton("button", {100, 100, 200, 200}, &clicks);
        Button* other = MakeButton("other", {400, 100, 200, 200}, &otherClicks);
        GameObject* label = scene.CreateObject<RectTransform>("label", button->GetTransform());
        static_cast<RectTransform*>(label->GetTransform())->Place({0, 0}, {0, 0}, {50, 50}, {0, 0});
        label->AddComponent<Label>()->SetText("OK");
        Down({150, 150});
        // The press has to be processed before the state changes. Otherwise the cases would test a
        // refused press and not a cancelled click.
        world.Frame();
        c.between(button);
        Up(c.release);
        world.Frame();
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        EXPECT_EQ(otherClicks, 0);
        scene.DestroyImmediate(button->GetGameObject());
        scene.DestroyImmediate(other->GetGameObject());
    }
}

TEST_F(UiTest, ButtonListenersAndStateTint) {
    int first = 0, second = 0;
    Button* button = MakeButton("button", {0, 0, 200, 100}, &first);
    auto id = button->OnClick.AddListener([&] { ++second; });
    Tap({10, 10});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(button->OnClick.RemoveListener(id));
    EXPECT_FALSE(button->OnClick.RemoveListener(id));
    Tap({10, 10});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    // The image is tinted while pressed and when disabled; its own colour is kept.
    auto* image = button->GetComponent<Image>();
    image->SetColor(Color::Hex(0x336699));
    Down({10, 10});
    world.Frame();
    EXPECT_TRUE(button->IsPressed());
    // The drawn colour is the image's own colour multiplied by the state tint, so the colour set
    // by the game comes back on release.
    EXPECT_EQ(image->DrawColor(), Color::Hex(0x336699) * button->PressedColor);
    Up({10, 10});
    world.Frame();
    EXPECT_EQ(image->DrawColor(), Color::Hex(0x336699));
    button->SetInteractable(false);
    // Checked without running a frame: SetInteractable updates the tint at once, unlike a change
    // on a group.
    EXPECT_EQ(image->DrawColor(), Color::Hex(0x336699) * button->DisabledColor);
    button->SetInteractable(true);
    auto* group = button->GetGameObject()->AddComponent<CanvasGroup>();
    group->Interactable = false;
    world.Frame(); // a group tells no one: the tint follows within the frame
    EXPECT_EQ(image->StateTint(), button->DisabledColor);
    EXPECT_EQ(image->GetColor(), Color::Hex(0x336699));
    // With no transition the button stops touching the tint, so enabling the group again does not
    // clear the disabled tint already applied.
    button->TransitionMode = Button::Transition::None;
    group->Interactable = true;
    world.Frame();
    EXPECT_EQ(image->StateTint(), button->DisabledColor); // no transition: left as it was
}

// The distance is measured in a straight line from the press and must exceed 10 pixels. A move to
// 106, 108 is 6 across and 8 up, exactly 10, and stays a plain click. The pad fills the canvas, so
// a click follows even after a drag.
TEST_F(UiTest, DragStartsPastTheThreshold) {
    Probe* pad = MakeProbe("pad", {0, 0, 720, 1280});
    struct Case {
        const char* name;
        std::vector<Vector2> moves;
        Events expected;
    };
    // Steps of 4 give distances of 4, 8 and 12, so just the third starts the drag. Once started, a
    // drag goes on whatever the distance: after 20 pixels, coming back to 1 still logs a drag.
    const Case cases[] = {
        {"9 px", {{109, 100}}, {"down", "up", "click"}},
        {"exactly 10 px", {{106, 108}}, {"down", "up", "click"}},
        {"11 px", {{111, 100}}, {"down", "begin", "drag", "up", "click", "end"}},
        {"back within the threshold after starting",
         {{100, 120}, {100, 101}},
         {"down", "begin", "drag", "drag", "up", "click", "end"}},
        {"small steps adding up",
         {{104, 100}, {108, 100}, {112, 100}},
         {"down", "begin", "drag", "up", "click", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad->Log.clear();
        Down({100, 100});
        for (Vector2 m : c.moves)
            Move(m);
        Up(c.moves.back());
        world.Frame();
        EXPECT_EQ(pad->Log, c.expected);
    }
    // Drag events carry the movement since the previous event, one frame at a time.
    pad->Log.clear();
    Down({100, 100});
    world.Frame();
    Move({100, 130});
    world.Frame();
    // The move that begins the drag reports its full distance from the press, 130 - 100, so
    // nothing is lost to the threshold.
    EXPECT_EQ(pad->LastDelta, (Vector2{0, 30}));
    EXPECT_EQ(Input::PointerPosition(), (Vector2{100, 130}));
    EXPECT_TRUE(Input::PointerHeld());
    Move({90, 135});
    world.Frame();
    EXPECT_EQ(pad->LastDelta, (Vector2{-10, 5}));
    Up({90, 135});
    world.Frame();
    EXPECT_EQ(pad->Log, (Events{"down", "begin", "drag", "drag", "up", "click", "end"}));
}

// The panel is created after the button and so lies above it. The inner element spans 120 to 170,
// inside the button's area too, so a tap at 130, 130 shows which layer took it.
TEST_F(UiTest, CanvasGroupThatLetsRaycastsThroughExposesWhatIsBelow) {
    int clicks = 0;
    MakeButton("button", {100, 100, 200, 200}, &clicks);
    GameObject* panel = MakeElement("panel", {0, 0, 720, 1280});
    GameObject* inner = MakeElement("inner", {120, 120, 50, 50}, panel->GetTransform());
    Probe* innerProbe = inner->AddComponent<Probe>();
    auto* group = panel->AddComponent<CanvasGroup>();

    // The panel's image blocks the button, though nothing on the panel takes presses.
    Tap({200, 200});
    EXPECT_EQ(clicks, 0);
    // Still true after the finger has lifted, as the last pointer position is used. It depends on
    // what is hit, not on whether a handler is found.
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // Letting ray casts through lets the whole subtree through, its children included.
    group->BlocksRaycasts = false;
    Tap({200, 200});
    Tap({130, 130});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(innerProbe->Log.empty());
    // A switched-off group has no say.
    group->SetEnabled(false);
    Tap({130, 130});
    EXPECT_EQ(innerProbe->Log, (Events{"down", "up", "click"}));
    EXPECT_EQ(clicks, 2);
}

// The pad is created before the button and so lies below it, getting just the touches the button
// does not take. The hit test ignores the colour's alpha, which lets a fully clear image act as an
// input area.
TEST_F(UiTest, FullScreenTouchPadTakesTouchesThatMissButtons) {
    GameObject* pad = scene.CreateObject<RectTransform>("pad", canvas->GetTransform());
    static_cast<RectTransform*>(pad->GetTransform())->Stretch();
    auto* padImage = pad->AddComponent<Image>();
    padImage->SetColor(Color::Clear()); // invisible, still catches touches
    Probe* padProbe = pad->AddComponent<Probe>();
    int clicks = 0;
    MakeButton("button", {500, 1100, 200, 150}, &clicks);

    Tap({600, 1150});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(padProbe->Log.empty());
    Tap({10, 10});
    Tap({719, 1279});
    EXPECT_EQ(padProbe->Log, (Events{"down", "up", "click", "down", "up", "click"}));
    EXPECT_EQ(clicks, 1);

    // With the pad switched off, a touch off the button goes nowhere.
    pad->SetActive(false);
    padProbe->Log.clear();
    Tap({10, 10});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    EXPECT_TRUE(EventSystem::IsPointerOverUI({600, 1150}));
    EXPECT_EQ(Input::PointerPosition(), (Vector2{10, 10}));
}

// Finger 0 lifts at the very point where finger 1 is pressing. Releases are matched by pointer id,
// so a gets its up without a click and b stays pressed. Matching by position would release b
// instead.
TEST_F(UiTest, PointersAreTrackedSeparately) {
    Probe* a = MakeProbe("a", {0, 0, 100, 100});
    Probe* b = MakeProbe("b", {300, 300, 100, 100});
    Push(PointerEvent::Type::Down, {50, 50}, 0);
    Push(PointerEvent::Type::Down, {350, 350}, 1);
    Push(PointerEvent::Type::Up, {350, 350}, 0); // finger 0 lifts over b
    world.Frame();
    ASSERT_NE(EventSystem::Current(), nullptr);
    ASSERT_NE(EventSystem::Current()->Pressed(1), nullptr);
    EXPECT_EQ(EventSystem::Current()->Pressed(1)->PressedObject.Get(), b->GetGameObject());
    EXPECT_EQ(EventSystem::Current()->Pressed(0), nullptr);
    EXPECT_EQ(a->Log, (Events{"down", "up"}));
    EXPECT_EQ(b->Log, (Events{"down"}));
    Push(PointerEvent::Type::Up, {350, 350}, 1);
    world.Frame();
    EXPECT_EQ(b->Log, (Events{"down", "up", "click"}));
}

TEST_F(UiTest, LayoutMapsToTheScreenWithTheCanvasScale) {
    // Elements: stretched with a 10-unit margin; a 100 × 50 box hanging from the top-right
    // corner by its own top-right corner (pivot 1, 1), 20 in and 30 down.
    GameObject* margin = scene.CreateObject<RectTransform>("margin", canvas->GetTransform());
    auto* m = static_cast<RectTransform*>(margin->GetTransform());
    m->SetAnchors({0, 0}, {1, 1});
    m->SetOffsetMin({10, 10});
    m->SetOffsetMax({-10, -10});
    auto* marginImage = margin->AddComponent<Image>();
    GameObject* badge = scene.CreateObject<RectTransform>("badge", canvas->GetTransform());
    static_cast<RectTransform*>(badge->GetTransform())->Place({1, 1}, {-20, -30}, {100, 50}, {1, 1});
    auto* badgeImage = badge->AddComponent<Image>();
    Probe* badgeProbe = badge->AddComponent<Probe>();

    struct Case {
        const char* name;
        int width, height;
        Canvas::ScreenMatch match;
        float scale;
        Rect canvasOnScreen;
        Vector2 landscape{1280, 720}; // the canvas's landscape reference
    };
    for (const Case& c :
         {Case{"reference", 720, 1280, Canvas::ScreenMatch::Expand, 1, {0, 0, 720, 1280}},
          Case{"9:16 larger", 1080, 1920, Canvas::ScreenMatch::Expand, 1.5f, {0, 0, 1080, 1920}},
          Case{"tall phone", 1125, 2436, Canvas::ScreenMatch::Expand, 1.5625f, {0, 0, 1125, 2436}},
          Case{"tablet", 1536, 2048, Canvas::ScreenMatch::Expand, 1.6f, {0, 0, 1536, 2048}},
          Case{"tablet letterboxed", 1536, 2048, Canvas::ScreenMatch::Letterbox, 1.6f, {192, 0, 1152, 2048}},
          // Wider than tall: the landscape reference, so a short phone is not scaled by its height
          // against the portrait one.
          Case{"landscape window", 1280, 720, Canvas::ScreenMatch::Expand, 1, {0, 0, 1280, 720}},
          Case{"landscape phone", 844, 390, Canvas::ScreenMatch::Expand, 390.f / 720.f, {0, 0, 844, 390}},
          Case{"landscape phone letterboxed",
               844,
               390,
               Canvas::ScreenMatch::Letterbox,
               390.f / 720.f,
               {(844 - 1280 * (390.f / 720.f)) / 2, 0, 1280 * (390.f / 720.f), 390}},
          Case{"landscape phone, no landscape reference",
               844,
               390,
               Canvas::ScreenMatch::Expand,
               390.f / 1280.f,
               {0, 0, 844, 390},
               {0, 0}}}) {
        SCOPED_TRACE(c.name);
        Device::SetScreenSize(c.width, c.height);
        canvas->Match = c.match;
        canvas->LandscapeResolution = c.landscape;
        EXPECT_EQ(canvas->InLandscape(), c.width > c.height && c.landscape.x > 0);
        const float s = c.scale;
        const Rect& cs = c.canvasOnScreen;
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), s);
        EXPECT_EQ(canvas->ScreenRect(), cs);
        Vector2 size = canvas->Size();
        EXPECT_NEAR(size.x, cs.width / s, 1e-2f);
        EXPECT_NEAR(size.y, cs.height / s, 1e-2f);

        Rect mr = marginImage->ScreenRect();
        EXPECT_NEAR(mr.x, cs.x + 10 * s, 1e-2f);
        EXPECT_NEAR(mr.y, cs.y + 10 * s, 1e-2f);
        EXPECT_NEAR(mr.width, cs.width - 20 * s, 1e-2f);
        EXPECT_NEAR(mr.height, cs.height - 20 * s, 1e-2f);

        Rect br = badgeImage->ScreenRect();
        EXPECT_NEAR(br.x + br.width, cs.x + cs.width - 20 * s, 1e-2f);
        EXPECT_NEAR(br.y + br.height, cs.y + cs.height - 30 * s, 1e-2f);
        EXPECT_NEAR(br.width, 100 * s, 1e-2f);
        EXPECT_NEAR(br.height, 50 * s, 1e-2f);
        Rect bc = badgeImage->CanvasRect();
        EXPECT_NEAR(bc.x, size.x - 120, 1e-2f);

        // Touches land where the element is drawn.
        badgeProbe->Log.clear();
        Tap({br.x + br.width / 2, br.y + br.height / 2});
        Tap({br.x - 2, br.y + br.height / 2});
        EXPECT_EQ(badgeProbe->Log, (Events{"down", "up", "click"}));
        EXPECT_EQ(canvas->ScreenToCanvas(canvas->CanvasToScreen(Vector2{33, 44})), (Vector2{33, 44}));
    }
}

// The image's own alpha is multiplied by that of the enabled groups on its object and above: 0.8 ×
// 0.5 × 0.5 = 0.2. With the inner group off its factor drops out, leaving 0.4.
TEST_F(UiTest, GroupAlphaMultipliesDownTheTree) {
    GameObject* outer = MakeElement("outer", {0, 0, 100, 100});
    GameObject* inner = MakeElement("inner", {0, 0, 50, 50}, outer->GetTransform());
    auto* image = inner->GetComponent<Image>();
    image->SetAlpha(0.8f);
    outer->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->Alpha = 0.5f;
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.2f);
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.4f);
}

TEST_F(UiTest, ImageFillAndPreservedAspect) {
    auto* image = MakeElement("bar", {0, 0, 200, 100})->GetComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->FillAmount(), 1);
    image->Type = Image::ImageType::Filled;
    image->SetFillAmount(0.25f);
    Rect r{10, 20, 200, 100};
    // A quarter of 200 is 50, kept at the left end. From origin 1 the strip starts at 10 + 200 -
    // 50 = 160. Filled vertically from origin 1 it is 25 high and starts at 20 + 100 - 25 = 95.
    EXPECT_EQ(image->FillRect(r), (Rect{10, 20, 50, 100}));
    image->FillOrigin = 1;
    EXPECT_EQ(image->FillRect(r), (Rect{160, 20, 50, 100}));
    image->Method = Image::FillMethod::Vertical;
    EXPECT_EQ(image->FillRect(r), (Rect{10, 95, 200, 25}));

    auto sprite = std::make_shared<Sprite>();
    sprite->TextureRect = {0, 0, 64, 64};
    image->SetSprite(sprite);
    EXPECT_EQ(image->DrawRect(r), r);
    image->PreserveAspect = true;
    // The sprite is square, so the largest fit in 200 × 100 has side 100, centred at 10 + (200 -
    // 100) / 2 = 60. The fill amount of 0.25 is still set and does not affect DrawRect.
    EXPECT_EQ(image->DrawRect(r), (Rect{60, 20, 100, 100}));
}

struct LabelTest : ::testing::Test {};

TEST_F(LabelTest, RichTextSplitsIntoStyledRuns) {
    const Color red = Color::Hex(0xff0000), green = Color::Hex(0x00ff00), blue = Color::Hex(0x0000ff);
    struct Run {
        std::string text;
        bool hasColor;
        Color color;
        bool bold;
        int size;
    };
    struct Case {
        const char* text;
        std::vector<Run> runs;
    };
    // Tags nest like a stack: closing one brings back the value outside it, hence red, green,
    // blue, green, red, then none. A tag that cannot be understood, such as an unknown colour, a
    // size of 0 or a closing tag without an opening one, stays in the text as typed. An empty
    // styled span produces no run.
    const Case cases[] = {
        {"plain", {{"plain", false, {}, false, 0}}},
        {"<color=#ff0000>red</color> rest", {{"red", true, red, false, 0}, {" rest", false, {}, false, 0}}},
        {"<color=red>a<color=#00FF00>b<color=\"blue\">c</color>d</color>e</color>f",
         {{"a", true, red, false, 0},
          {"b", true, green, false, 0},
          {"c", true, blue, false, 0},
          {"d", true, green, false, 0},
          {"e", true, red, false, 0},
          {"f", false, {}, false, 0}}},
        {"<b>x<size=40>y</size></b>z",
         {{"x", false, {}, true, 0}, {"y", false, {}, true, 40}, {"z", false, {}, false, 0}}},
        {"<color=#ff000080>half</color>", {{"half", true, Color::Hex(0xff0000, 128 / 255.f), false, 0}}},
        {"<B>open to the end", {{"open to the end", false, {}, true, 0}}},
        {"<color=nope>x</color> 1 < 2 <b", {{"<color=nope>x</color> 1 < 2 <b", false, {}, false, 0}}},
        {"<size=0>a</i><color=#12>b", {{"<size=0>a</i><color=#12>b", false, {}, false, 0}}},
        {"<b></b>", {}},
        {"<color=red>冠军</color>", {{"冠军", true, red, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TextRun> runs = RichText::Parse(c.text);
        // Has to stop the test on a mismatch, because the loop indexes the expected runs by the
        // parsed count.
        ASSERT_EQ(runs.size(), c.runs.size());
        std::string plain;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Text, c.runs[i].text);
            EXPECT_EQ(runs[i].HasColor, c.runs[i].hasColor);
            if (c.runs[i].hasColor) {
                EXPECT_EQ(runs[i].TextColor, c.runs[i].color);
            }
            EXPECT_EQ(runs[i].Bold, c.runs[i].bold);
            EXPECT_EQ(runs[i].Size, c.runs[i].size);
            plain += c.runs[i].text;
        }
        EXPECT_EQ(RichText::PlainText(c.text), plain);
    }
}

TEST_F(LabelTest, LabelRunsFollowItsTextAndColour) {
    World world;
    auto* label = world.GetScene().CreateObject<RectTransform>("label")->AddComponent<Label>();
    label->SetText("Level <color=#ffcc00>12</color>");
    EXPECT_EQ(label->PlainText(), "Level 12");
    ASSERT_EQ(label->Runs().size(), 2u);
    label->SetColor({1, 1, 1, 0.5f});
    // A run without a colour takes the label's. A run with one keeps its own red, green and blue
    // but takes on the label's alpha, so fading a label fades its coloured parts as well.
    EXPECT_EQ(label->RunColor(label->Runs()[0]), (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(label->RunColor(label->Runs()[1]), Color::Hex(0xffcc00, 0.5f));
    label->SetRichTextEnabled(false);
    EXPECT_EQ(label->PlainText(), "Level <color=#ffcc00>12</color>");
    label->SetText("");
    EXPECT_TRUE(label->Runs().empty());
}

} // namespace

namespace {

TEST_F(UiTest, AScaledParentScalesItsFixedSizeChildrenAboutItsPivot) {
    // A 400 × 400 panel in the canvas centre (pivot in its middle) holds a 100 × 50 box 80 right
    // of its centre. Scaling the panel to 0.5 halves the box and its offset, about the panel's centre.
    Device::SetScreenSize(720, 1280);
    GameObject* panel = scene.CreateObject<RectTransform>("panel", canvas->GetTransform());
    auto* p = static_cast<RectTransform*>(panel->GetTransform());
    p->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject* box = scene.CreateObject<RectTransform>("box", p);
    static_cast<RectTransform*>(box->GetTransform())->Place({0.5f, 0.5f}, {80, 0}, {100, 50});
    auto* image = box->AddComponent<Image>();
    Rect full = image->CanvasRect();
    EXPECT_NEAR(full.width, 100, 1e-3f);
    EXPECT_NEAR(full.x + full.width / 2, 360 + 80, 1e-3f);
    // Scaling acts on the laid-out result, without a new Place call. The offset of 80 shrinks to
    // 40, so the box centre moves from 440 to 400, while its height in the canvas stays at 1280 /
    // 2 = 640.
    p->SetLocalScale({0.5f, 0.5f, 1});
    Rect half = image->CanvasRect();
    EXPECT_NEAR(half.width, 50, 1e-3f);
    EXPECT_NEAR(half.height, 25, 1e-3f);
    EXPECT_NEAR(half.x + half.width / 2, 360 + 40, 1e-3f);
    EXPECT_NEAR(half.y + half.height / 2, 640, 1e-3f);
    // The layout outside a canvas agrees.
    Rect direct = static_cast<RectTransform*>(box->GetTransform())->CanvasRect(canvas->Size());
    EXPECT_NEAR(direct.width, 50, 1e-3f);
    EXPECT_NEAR(direct.x, half.x, 1e-3f);
}

} // namespace
