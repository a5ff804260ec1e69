// Every screen a player can reach, on portrait and landscape phones, a landscape window and a
// tablet either way: each word keeps a readable physical size, nothing lies outside the screen, the screen's
// buttons take taps, and in play the HUD leaves the board whole.
#include "SimFixture.h"
#include "app/sim/ScreenProbe.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GamePlay.h"
#include "game/flow/Guide.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bp::testing {
namespace {

using engine::Rect;

// The readable floor, in CSS pixels (the page's logical pixels; a window's pixels at a ratio of 1):
// phone guidance puts body text near 16 and small print near 12. Body text (every label built at
// 28 canvas units or more) keeps at least 14, the small print (the banner's line, a loading note)
// at least 12.
constexpr float kBodyFloor = 14, kSmallPrintFloor = 12;
constexpr int kSmallPrintBelow = 28;

struct Shape {
    const char* Name;
    int Width, Height; // device pixels
    float PixelRatio;  // device pixels per CSS pixel
};
const Shape kShapes[] = {{"Portrait720x1280", 720, 1280, 1},        {"Landscape1280x720", 1280, 720, 1},
                         {"LandscapePhone844x390", 844, 390, 1},    {"Tablet820x1180", 820, 1180, 1},
                         {"LandscapeTablet1180x820", 1180, 820, 1}, {"Phone360x780AtRatio2", 720, 1560, 2}};

class ScreenShapesTest : public SimTest, public ::testing::WithParamInterface<Shape> {
protected:
    void TearDown() override { engine::Device::SetInfo(before); }

public:
    using SimTest::Load;
    using SimTest::Run;
    // A fresh start of the game on the shape's screen.
    void Restart() {
        Run("restart");
        Turn(GetParam());
    }
    // The screen takes the shape (a window resized, a phone turned).
    void Turn(const Shape& shape) const {
        engine::DeviceInfo info = before;
        info.ScreenWidth = shape.Width;
        info.ScreenHeight = shape.Height;
        info.Dpi = 96.f * shape.PixelRatio;
        engine::Device::SetInfo(info);
    }
    static UIManager& Ui() { return *UIManager::Instance(); }

private:
    engine::DeviceInfo before = engine::Device::Info();
};

struct Screen {
    const char* Name;
    std::function<void(ScreenShapesTest&)> Open;
    std::vector<std::string> Taps;  // the buttons that must take a tap
    std::vector<std::string> Drawn; // what else must be on the screen
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A graphic as the player sees it: its screen rectangle cut by the masks above it; none when it
// is not drawn (inactive, faded out, an empty label, or clipped away).
std::optional<Rect> SeenRect(const engine::Graphic& g) {
    const engine::Transform* t = g.GetTransform();
    const engine::Canvas* canvas = engine::Canvas::RootOf(t);
    if (!canvas || !g.IsActiveAndEnabled() || engine::CanvasGroup::EffectiveAlpha(t) <= 0.01f)
        return std::nullopt;
    if (const auto* label = dynamic_cast<const engine::Label*>(&g);
        label && (label->PlainText().empty() || label->DrawColor().a <= 0.01f))
        return std::nullopt;
    Rect r = canvas->ScreenRectOf(t);
    if (const std::optional<Rect> clip = engine::RectMask::ClipOf(t)) {
        const float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
        const float x1 = std::min(r.x + r.width, clip->x + clip->width),
                    y1 = std::min(r.y + r.height, clip->y + clip->height);
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    if (r.width < 1 || r.height < 1) return std::nullopt;
    return r;
}

// Where a label's words lie: its rectangle, narrowed about its middle (every label of the game is
// centred) to the words' width, estimated as a bold face runs, 0.62 of the size a character
// (a box may be wider than the screen while its words stay on it).
Rect InkOf(const engine::Label& label, Rect box) {
    const float pixelsPerUnit =
        engine::Canvas::RootOf(label.GetTransform())->ScaleFactor() * label.ScaleOnCanvas();
    const float ink = 0.62f * float(label.FontSize) * pixelsPerUnit * float(label.PlainText().size());
    if (ink >= box.width) return box;
    return {box.x + (box.width - ink) / 2, box.y, ink, box.height};
}

// A graphic drawn now, and where the player sees it: a label's words, any other graphic's
// rectangle.
struct Drawn {
    const engine::Graphic* Graphic;
    Rect Seen;
};

// Every graphic drawn now, on every canvas.
std::vector<Drawn> DrawnGraphics() {
    std::vector<Drawn> out;
    for (const engine::Canvas* canvas : engine::Canvas::DrawOrder())
        for (const engine::Graphic* g : canvas->Graphics())
            if (const std::optional<Rect> r = SeenRect(*g)) {
                const auto* label = dynamic_cast<const engine::Label*>(g);
                out.push_back({g, label ? InkOf(*label, *r) : *r});
            }
    return out;
}

// Where the tutorial hand's tip is on the screen (its pivot), in pixels.
engine::Vector2 HandTip() {
    const engine::Transform* hand = ScreenShapesTest::Ui().GameScreen->Guide->GetTransform();
    const Rect r = engine::Canvas::RootOf(hand)->ScreenRectOf(hand);
    const engine::Vector2 pivot = static_cast<const engine::RectTransform*>(hand)->Pivot();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

bool Inside(engine::Vector2 p, const Rect& r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// A pop-up has scaled in, its delayed buttons are up.
constexpr const char* kSettle = "wait 3\nframes 2";

const std::vector<Screen>& Screens() {
    using T = ScreenShapesTest;
    auto popup = [](void (UIManager::*show)()) {
        return [show](T& t) {
            (T::Ui().*show)();
            t.Run(kSettle);
        };
    };
    static const std::vector<Screen> screens = {
        {"Hud",
         [](T& t) { t.Run(kSettle); },
         {"PauseButton", "SettingButton", "ResetButton", "SkinButton", "HintButton", "SkipButton"},
         {"LevelText", "Progress", "CoinUI", "UndoButton", "Banner"}},
        {"NoWayNote",
         [](T& t) {
             // A lost position: the hint says so and its hand points at the reset.
             t.Run("level 5");
             t.Load(RowLevel());
             t.Run("tap 3 2\nidle\nclick HintButton\nframes 1");
             T::Ui().GameScreen->Hints().WaitReady();
             t.Run("frames 2");
             const std::optional<Rect> reset = app::ShownRect("ResetButton");
             ASSERT_TRUE(reset.has_value());
             EXPECT_TRUE(Inside(HandTip(), *reset))
                 << "the hand's tip at " << HandTip().x << ", " << HandTip().y;
         },
         {},
         {"NoWayNote/Text", "GameScreen/Guide"}},
        {"Settings",
         [](T& t) { t.Run("click SettingButton\nwait 1\nframes 2"); },
         {"SoundButton", "VibratorButton"},
         {}},
        {"Pause", popup(&UIManager::ShowPausedScreen), {"PausedScreen"}, {"Resume"}},
        {"Success", popup(&UIManager::ShowSuccScreen), {"NextButton"}, {"Emoji", "LevelText"}},
        {"Fail", popup(&UIManager::ShowFailUI), {"ReviveButton", "RestartButton", "BtnNoThanks"}, {"Emoji"}},
        {"CarReward",
         [](T& t) {
             T::Ui().ShowSkinReward();
             t.Run(kSettle);
         },
         {"UseButton", "BtnCancel"},
         {"Icon", "Caption"}},
        {"CoinReward",
         popup(&UIManager::ShowCoinReward),
         {"BtnGet", "ContinueButton", "BtnNoThank"},
         {"BigCoin", "Num"}},
        {"ParkingReward",
         popup(&UIManager::ShowParkingScreen),
         {"BtnGet", "ContinueButton", "BtnNoThank"},
         {"Parking"}},
        {"VideoOffer",
         [](T& t) { t.Run("click SkipButton\nwait 6"); },
         {"Close"},
         {"Overlay/Title", "Countdown"}},
        {"Tutorial",
         [](T& t) {
             // The hand's tip on the button it names.
             t.Run("level 1\nwait 1\nframes 2");
             const auto& named = T::Ui().GameScreen->Guide->Pending();
             ASSERT_FALSE(named.empty());
             const engine::Vector3 button = GamePlay::Instance()->GameCamera->WorldToScreenPoint(
                 {float(named.front().x), float(named.front().y) + 0.5f, float(named.front().z)});
             // The hand keeps its small offset from the point, in canvas units.
             const bp::Guide& hand = *T::Ui().GameScreen->Guide;
             const float scale = engine::Canvas::RootOf(hand.GetTransform())->ScaleFactor();
             EXPECT_NEAR(HandTip().x, button.x + hand.Offset.x * scale, 1.f);
             EXPECT_NEAR(HandTip().y, button.y + hand.Offset.y * scale, 1.f);
         },
         {},
         {"GameScreen/Guide"}},
        {"Shop",
         [](T& t) { t.Run("click Bottom/SkinButton\nwait 1\nframes 2"); },
         {"CloseButton", "NextPageButton", "Item1", "Item9"},
         {"CarView/Picture", "Buy100Button/Price", "ShopScreen/Card/Title"}},
    };
    return screens;
}

// What the player sees of the screen that is up, on the shape: every word at or above the floor,
// nothing off the screen, the screen's buttons reachable, and in play the board clear of the HUD.
void ExpectReadsFitsAndTakesItsTaps(const Screen& screen, const Shape& shape) {
    const Rect screenRect{0, 0, float(shape.Width), float(shape.Height)};
    float smallest = 1e9f, smallestBody = 1e9f;
    for (const auto& [g, r] : DrawnGraphics()) {
        const auto* label = dynamic_cast<const engine::Label*>(g);
        const std::string path = app::UiPath(g->GetTransform());
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= screenRect.width + 1 &&
                    r.y + r.height <= screenRect.height + 1)
            << path << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
        if (!label) continue;
        const float css = float(label->FontSize) * engine::Canvas::RootOf(g->GetTransform())->ScaleFactor() *
                          label->ScaleOnCanvas() / shape.PixelRatio;
        smallest = std::min(smallest, css);
        if (label->FontSize >= kSmallPrintBelow) smallestBody = std::min(smallestBody, css);
        EXPECT_GE(css, label->FontSize < kSmallPrintBelow ? kSmallPrintFloor : kBodyFloor)
            << path << " \"" << label->PlainText() << "\" at " << css << " CSS px";
    }
    EXPECT_LT(smallest, 1e9f) << "no text drawn";
    // The figures behind the floor, in the XML report (--gtest_output=xml).
    ::testing::Test::RecordProperty(std::string(screen.Name) + "SmallestCssPx", std::to_string(smallest));
    ::testing::Test::RecordProperty(std::string(screen.Name) + "SmallestBodyCssPx",
                                    std::to_string(smallestBody));

    const std::vector<std::string> reachable = app::ReachableNames();
    for (const std::string& tap : screen.Taps)
        EXPECT_TRUE(Has(json(reachable), tap)) << tap << " out of reach; reachable: " << json(reachable);
    for (const std::string& name : screen.Drawn)
        EXPECT_NE(app::FindShown(name), nullptr) << name << " not on the screen";

    // In play nothing of the HUD lies on the board.
    if (std::string(screen.Name) == "Hud") {
        const std::optional<Rect> board = app::BoardRect();
        ASSERT_TRUE(board.has_value());
        EXPECT_TRUE(board->x >= 0 && board->y >= 0 && board->x + board->width <= screenRect.width &&
                    board->y + board->height <= screenRect.height)
            << "the board leaves the screen";
        GameScreen* hud = ScreenShapesTest::Ui().GameScreen.Get();
        for (const auto& [g, r] : DrawnGraphics()) {
            const engine::Transform* t = g->GetTransform();
            const bool inBand = t->IsChildOf(hud->TopBand.Get()) || t->IsChildOf(hud->BottomBand.Get());
            if (inBand) {
                EXPECT_FALSE(Overlap(r, *board)) << app::UiPath(t) << " over the board";
            }
        }
    }
}

TEST_P(ScreenShapesTest, EveryScreenReadsFitsAndTakesItsTaps) {
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.Name);
        // Each screen from a fresh start, over a level in play with a video ready (the skip offer
        // and the video).
        Restart();
        Run("ads fill all 1\nlevel 20\nwait 4");
        screen.Open(*this);
        ExpectReadsFitsAndTakesItsTaps(screen, GetParam());
    }
}

TEST_P(ScreenShapesTest, AScreenUpWhileTheScreenTurnsLaysItselfOutForTheNewShape) {
    const Shape portrait{"Portrait", 720, 1280, 1};
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.Name);
        Run("restart");
        Turn(portrait);
        Run("ads fill all 1\nlevel 20\nwait 4");
        screen.Open(*this);
        Turn(GetParam());
        Run("frames 2");
        ExpectReadsFitsAndTakesItsTaps(screen, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace bp::testing
