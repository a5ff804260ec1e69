// The board's marks set up from the level's data through the real scene: a chevron per cell of
// push on each arm's cap (whichever way it faces), an arrow per way out of a dispenser, and a
// pip per block a hole takes, lit as the blocks fall in.
#include "SimFixture.h"
#include "app/art/BoardMarks.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/WorldAnchor.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/LevelManager.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"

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
    // an arrow and a chevron of one way included, and a dispenser's digit floats clear of them all.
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
            const engine::Label* digitLabel = button->AmountDisplay.Get();
            if (!digitLabel || !digitLabel->GetGameObject()->ActiveInHierarchy() ||
                digitLabel->PlainText().empty())
                continue;
            // The digit's place in the world: above every sign of the cap, past its far rim.
            auto* anchor = button->AmountDisplay->GetGameObject()->GetComponent<engine::WorldAnchor>();
            ASSERT_NE(anchor, nullptr);
            const engine::Vector3 digit = button->GetTransform()->Position() + anchor->WorldOffset;
            for (const Sign& mark : marks)
                EXPECT_GT(digit.z, mark.Bounds.Max().z) << mark.Name << " under the digit";
        }
    }
    EXPECT_GT(sharedWays, 0) << "no cap with an arrow and a chevron of one way was looked at";
}

} // namespace
} // namespace bp::testing
