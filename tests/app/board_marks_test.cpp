// The board's marks set up from the level's data through the real scene: a chevron per cell of
// push on each arm's cap (whichever way it faces), an arrow per way out of a dispenser, and a
// pip per block a hole takes, lit as the blocks fall in.
#include "SimFixture.h"
#include "app/art/BoardMarks.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/WorldAnchor.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/LevelData.h"
#include "game/board/LevelManager.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bp::testing {
namespace {

struct BoardMarksTest : SimTest {
    template <class T> static T* MarksOf(const engine::Component* piece) {
        return piece->GetGameObject()->GetComponentInChildren<T>();
    }
};

TEST_F(BoardMarksTest, ChevronsArrowsAndPipsFollowTheLevelsData) {
    // (3, 3) dispenses north and east, three charges each, into a three-block hole north of it and
    // a one-block hole east; (1, 1) pushes two cells south, (5, 1) one cell east.
    json dispenser = Button({3, 1, 3}, json::array(), {N, E}, 3);
    Load(Layout(
        {dispenser, Button({1, 1, 1}, {Pusher({1, 1, 1}, S, 2)}), Button({5, 1, 1}, {Pusher({5, 1, 1}, E)})},
        json::array(), {{3, {3, 0, 4}}, {1, {4, 0, 3}}}));
    Run("frames 2");
    Stage* stage = GamePlay::CurrentStage();
    ASSERT_EQ(stage->Buttons.size(), 3u);
    struct ButtonCase {
        int Index, Chevrons;
    };
    for (ButtonCase c : {ButtonCase{0, 0}, ButtonCase{1, 2}, ButtonCase{2, 1}}) {
        auto* marks = MarksOf<app::ArmMarks>(stage->Buttons[c.Index]);
        ASSERT_TRUE(marks);
        EXPECT_EQ(marks->Chevrons(), c.Chevrons) << "button " << c.Index;
    }
    auto* arrows = MarksOf<app::DispenserArrows>(stage->Buttons[0]);
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->Arrows(), 2);

    auto* deep = MarksOf<app::HoleMarks>(stage->Consumers[0]);
    auto* shallow = MarksOf<app::HoleMarks>(stage->Consumers[1]);
    ASSERT_TRUE(deep && shallow);
    EXPECT_EQ(deep->Marks(), 3);
    EXPECT_EQ(shallow->Marks(), 1);
    // Each tap drops one block into each hole; the deep hole's pips light one by one.
    for (int taps = 1; taps <= 2; ++taps) {
        Run("tap 3 3\nidle");
        EXPECT_EQ(deep->Lit(), taps);
        EXPECT_EQ(shallow->Lit(), 1);
    }
}

TEST_F(BoardMarksTest, EachCapsSignsReadOnTheirOwn) {
    // Every shipped layout: caps of two arms (4, 74), dispensers with their charge (58, 91) and
    // dispensers with an arm pushing the way they send (62, 91, 115): no two signs of a cap touch,
    // an arrow and a chevron of one way included.
    int sharedWays = 0; // an arrow and a chevron of one way on one cap
    for (int level = 1; level <= LevelManager::LayoutCount; ++level) {
        SCOPED_TRACE(level);
        Run("level " + std::to_string(level) + "\nframes 2");
        for (ButtonPusherView* button : GamePlay::CurrentStage()->Buttons) {
            struct Sign {
                std::string Name;
                long Way; // degrees about y
                engine::Bounds Bounds;
            };
            std::vector<Sign> marks;
            for (auto* r : button->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
                const std::string& name = r->GetGameObject()->Name;
                if (name == "PushMark" || name == "DispenseArrow")
                    marks.push_back(
                        {name, std::lround(r->GetTransform()->LocalEulerAngles().y), r->WorldBounds()});
            }
            for (size_t i = 0; i < marks.size(); ++i)
                for (size_t j = i + 1; j < marks.size(); ++j) {
                    // An arm's own row of chevrons follows itself.
                    if (marks[i].Name == marks[j].Name && marks[i].Way == marks[j].Way) continue;
                    sharedWays += marks[i].Way == marks[j].Way ? 1 : 0;
                    const engine::Bounds &a = marks[i].Bounds, &b = marks[j].Bounds;
                    const bool overlap = a.Min().x < b.Max().x && b.Min().x < a.Max().x &&
                                         a.Min().z < b.Max().z && b.Min().z < a.Max().z;
                    EXPECT_FALSE(overlap) << marks[i].Name << " " << marks[i].Way << " and " << marks[j].Name
                                          << " " << marks[j].Way << " on " << button->GetGameObject()->Name;
                }
        }
    }
    EXPECT_GT(sharedWays, 0) << "no cap with an arrow and a chevron of one way was looked at";
}

// What a player sees of a cap or a badge: a rectangle on the screen, in pixels.
struct ScreenBox {
    float X0 = 1e9f, Y0 = 1e9f, X1 = -1e9f, Y1 = -1e9f;
    bool Meets(const ScreenBox& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
};

ScreenBox OnScreen(const engine::Camera& camera, const engine::Bounds& b) {
    ScreenBox box;
    for (float x : {b.Min().x, b.Max().x})
        for (float y : {b.Min().y, b.Max().y})
            for (float z : {b.Min().z, b.Max().z}) {
                const engine::Vector3 p = camera.WorldToScreenPoint({x, y, z});
                box = {std::min(box.X0, p.x), std::min(box.Y0, p.y), std::max(box.X1, p.x),
                       std::max(box.Y1, p.y)};
            }
    return box;
}

// A one-digit charge's ink, from its label's middle on the screen, with a little air round it: a
// bold digit of the UI font is about 0.7 of its size wide and 0.75 tall, and sits on the middle
// of a label laid out centred.
ScreenBox InkOf(const engine::Label& label) {
    constexpr float kAir = 2;
    const auto* rect = label.GetTransform();
    const engine::Canvas* canvas = engine::Canvas::RootOf(rect);
    const engine::Rect r = canvas->ScreenRectOf(rect);
    const float size = float(label.FontSize) * canvas->ScaleFactor() * label.ScaleOnCanvas();
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    return {cx - 0.35f * size - kAir, cy - 0.375f * size - kAir, cx + 0.35f * size + kAir,
            cy + 0.375f * size + kAir};
}

// A dispenser's charge as the game's camera shows it reads beside its own cap, over none of its
// signs, none of another button's cap (and so none of its signs) and no other badge.
struct ChargeBadgeTest : BoardMarksTest {
    int Badges = 0, Crowded = 0; // crowded: a badge with a button in the next cell north

    void ExpectEachBadgeClear() {
        const engine::Camera& camera = *GamePlay::Instance()->GameCamera;
        const std::vector<ButtonPusherView*>& buttons = GamePlay::CurrentStage()->Buttons;
        struct Piece {
            std::string Name;
            std::vector<ScreenBox> Caps, Signs;
            bool HasBadge = false;
            ScreenBox Badge;
        };
        std::vector<Piece> pieces;
        for (ButtonPusherView* button : buttons) {
            Piece piece;
            const Vector3Int at = Grid(button->Data->Position);
            piece.Name = "(" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
            for (auto* r : button->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
                if (!r->GetGameObject()->ActiveInHierarchy()) continue;
                const std::string& name = r->GetGameObject()->Name;
                if (name == "Cap") piece.Caps.push_back(OnScreen(camera, r->WorldBounds()));
                if (name == "PushMark" || name == "DispenseArrow")
                    piece.Signs.push_back(OnScreen(camera, r->WorldBounds()));
            }
            const engine::Label* digit = button->AmountDisplay.Get();
            piece.HasBadge =
                digit && digit->GetGameObject()->ActiveInHierarchy() && !digit->PlainText().empty();
            if (piece.HasBadge) {
                piece.Badge = InkOf(*digit);
                ++Badges;
                for (ButtonPusherView* other : buttons)
                    Crowded += other != button && other->ContainPos(at + Stage::North) ? 1 : 0;
            }
            pieces.push_back(std::move(piece));
        }
        for (const Piece& piece : pieces) {
            if (!piece.HasBadge) continue;
            for (const ScreenBox& sign : piece.Signs) {
                EXPECT_FALSE(piece.Badge.Meets(sign)) << piece.Name << "'s charge over one of its signs";
            }
            for (const Piece& other : pieces) {
                if (&other == &piece) continue;
                for (const ScreenBox& cap : other.Caps) {
                    EXPECT_FALSE(piece.Badge.Meets(cap))
                        << piece.Name << "'s charge over the cap of " << other.Name;
                }
                if (other.HasBadge) {
                    EXPECT_FALSE(piece.Badge.Meets(other.Badge))
                        << piece.Name << "'s charge over " << other.Name << "'s";
                }
            }
        }
    }
};

TEST_F(ChargeBadgeTest, OnEveryShippedLayoutEachChargeReadsClearOfOtherCapsAndBadges) {
    // On a phone held either way and a tablet, where the UI and the board scale apart.
    const engine::DeviceInfo before = engine::Device::Info();
    for (auto [w, h] : {std::pair{720, 1280}, {1280, 720}, {844, 390}, {820, 1180}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::DeviceInfo info = before;
        info.ScreenWidth = w;
        info.ScreenHeight = h;
        engine::Device::SetInfo(info);
        for (int level = 1; level <= LevelManager::LayoutCount; ++level) {
            SCOPED_TRACE(level);
            Run("level " + std::to_string(level) + "\nframes 2");
            ExpectEachBadgeClear();
        }
    }
    engine::Device::SetInfo(before);
    EXPECT_GT(Badges, 0);
    EXPECT_GT(Crowded, 0) << "no badge with a neighbour north of it was looked at";
}

TEST_F(ChargeBadgeTest, AChargeGoesToTheFirstSideItsNeighboursLeaveFree) {
    // A dispenser at (3, 3) sending south, hemmed in by pushers on more and more sides, and a
    // second charged dispenser just north of one, whose badges must not meet.
    const json dispenser = Button({3, 1, 3}, {}, {S}, 3);
    const json north = Button({3, 1, 4}, {Pusher({3, 1, 4}, N)});
    const json east = Button({4, 1, 3}, {Pusher({4, 1, 3}, E)});
    const json west = Button({2, 1, 3}, {Pusher({2, 1, 3}, W)});
    const json chargedNorth = Button({3, 1, 4}, {}, {N}, 2);
    for (const List& buttons :
         {List{dispenser, north}, List{dispenser, north, east}, List{dispenser, north, east, west},
          List{dispenser, chargedNorth}, List{dispenser, chargedNorth, east}}) {
        SCOPED_TRACE(json(buttons).dump());
        Load(Layout(buttons, {}));
        Run("frames 2");
        ExpectEachBadgeClear();
    }
    EXPECT_EQ(Badges, 7) << "every dispenser's charge was looked at";
    EXPECT_EQ(Crowded, 5);
}

} // namespace
} // namespace bp::testing
