// A UI element's landscape placement: taken while its canvas lays out for landscape, its own
// placement and picture back on a portrait screen, following the screen as it turns, and left
// alone between turns.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeLayout.h"
#include "support/engine/SceneTest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace {

struct ShapeLayoutTest : test::SceneTest {
    Canvas* canvas = scene.CreateObject<RectTransform>("canvas")->AddComponent<Canvas>();
    std::shared_ptr<Sprite> tall = std::make_shared<Sprite>(), wide = std::make_shared<Sprite>();
    ShapeLayout::Placement landscape = ShapeLayout::Placement::At({0, 0.5f}, {200, 0}, {300, 100});

    ~ShapeLayoutTest() override { Device::SetInfo(DeviceInfo{}); }

    // A 100 x 200 panel at the canvas's top, with a picture for each shape.
    GameObject* Panel() {
        GameObject* obj = scene.CreateObject<RectTransform>("panel", canvas->GetTransform());
        static_cast<RectTransform*>(obj->GetTransform())->Place({0.5f, 1}, {0, -150}, {100, 200});
        obj->AddComponent<Image>()->SetSprite(tall);
        obj->AddComponent<ShapeLayout>()->SetLandscape(landscape, wide);
        return obj;
    }
    static RectTransform* Rect(GameObject* obj) { return static_cast<RectTransform*>(obj->GetTransform()); }
    static const Sprite* Picture(GameObject* obj) { return obj->GetComponent<Image>()->GetSprite().get(); }
    void ExpectPortrait(GameObject* panel) const {
        EXPECT_EQ(Rect(panel)->AnchorMax(), (Vector2{0.5f, 1}));
        EXPECT_EQ(Rect(panel)->AnchoredPosition(), (Vector2{0, -150}));
        EXPECT_EQ(Rect(panel)->SizeDelta(), (Vector2{100, 200}));
        EXPECT_EQ(Picture(panel), tall.get());
    }
    void ExpectLandscape(GameObject* panel) const {
        EXPECT_EQ(Rect(panel)->AnchorMin(), (Vector2{0, 0.5f}));
        EXPECT_EQ(Rect(panel)->AnchoredPosition(), (Vector2{200, 0}));
        EXPECT_EQ(Rect(panel)->SizeDelta(), (Vector2{300, 100}));
        EXPECT_EQ(Picture(panel), wide.get());
    }
};

TEST_F(ShapeLayoutTest, ThePanelFollowsTheScreenAsItTurnsBothWays) {
    Device::SetScreenSize(720, 1280);
    GameObject* panel = Panel();
    struct Turn {
        int Width, Height;
        bool Landscape;
    };
    for (const Turn& turn :
         {Turn{1280, 720, true}, Turn{720, 1280, false}, Turn{844, 390, true}, Turn{820, 1180, false}}) {
        SCOPED_TRACE(std::to_string(turn.Width) + "x" + std::to_string(turn.Height));
        Device::SetScreenSize(turn.Width, turn.Height);
        world.Frame();
        EXPECT_EQ(panel->GetComponent<ShapeLayout>()->InLandscape(), turn.Landscape);
        if (turn.Landscape) {
            ExpectLandscape(panel);
        } else {
            ExpectPortrait(panel);
        }
    }
}

TEST_F(ShapeLayoutTest, BuiltOnAWideScreenItStillKnowsItsPortraitPlace) {
    Device::SetScreenSize(844, 390);
    GameObject* panel = Panel();
    world.Frame();
    ExpectLandscape(panel);
    Device::SetScreenSize(720, 1280);
    world.Frame();
    ExpectPortrait(panel);
}

TEST_F(ShapeLayoutTest, BetweenTurnsWhatMovesThePanelKeepsIt) {
    Device::SetScreenSize(1280, 720);
    GameObject* panel = Panel();
    world.Frame();
    // An animation or the game moves it: the layout does not pull it back every frame.
    Rect(panel)->SetAnchoredPosition({200, 360});
    Rect(panel)->SetLocalScale({0.6f, 0.6f, 1});
    world.Frame();
    EXPECT_EQ(Rect(panel)->AnchoredPosition(), (Vector2{200, 360}));
    EXPECT_FLOAT_EQ(Rect(panel)->LocalScale().x, 0.6f);
    // A turn puts it in its place for the new shape, at its own scale.
    Device::SetScreenSize(720, 1280);
    world.Frame();
    EXPECT_EQ(Rect(panel)->AnchoredPosition(), (Vector2{0, -150}));
    EXPECT_FLOAT_EQ(Rect(panel)->LocalScale().x, 1.f);
}

TEST_F(ShapeLayoutTest, ACanvasWithoutALandscapeReferenceKeepsThePortraitPlaceOnAWideScreen) {
    canvas->LandscapeResolution = {0, 0};
    Device::SetScreenSize(1280, 720);
    GameObject* panel = Panel();
    world.Frame();
    EXPECT_FALSE(panel->GetComponent<ShapeLayout>()->InLandscape());
    ExpectPortrait(panel);
}

} // namespace
