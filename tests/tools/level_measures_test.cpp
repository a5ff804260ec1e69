// The measures the level check holds a level set to: broken-looking positions, the graph's
// signature, independent groups of buttons, repeated pairs and patterns, centring, Kendall's tau,
// and the hint from a position.

#include "rules/BoardFixtures.h"
#include "tools/generator/Generator.h"
#include "tools/levels/LevelSet.h"
#include "tools/solver/Hint.h"

#include <cmath>
#include <gtest/gtest.h>

namespace bp::tools {
namespace {

using namespace rules::fixtures;

// Two separate tasks: (1, 1) pushes its block into (3, 1), (1, 5) its own into (3, 5).
Layout TwoTasks() {
    Layout l;
    l.ButtonData = {Button(1, 1, {{E, 1}}), Button(1, 5, {{E, 1}})};
    l.PushablesData = {{2, 1, 1}, {2, 1, 5}};
    l.ConsumerData = {{1, {3, 0, 1}}, {1, {3, 0, 5}}};
    return l;
}

// One task: the row pushed east first, then the block left behind north (the order matters).
Layout RowThenNorth() {
    Layout l;
    l.ButtonData = {Button(3, 2, {{N, 1}}), Button(1, 3, {{E, 1}})};
    l.PushablesData = {{2, 1, 3}, {3, 1, 3}};
    l.ConsumerData = {{1, {4, 0, 3}}, {1, {3, 0, 4}}};
    return l;
}

TEST(BrokenLooks, FindsBlocksOffTheFloorInButtonsAndSharingACell) {
    struct Case {
        const char* Name;
        Layout Level;
        bool Broken; // the one tap of button 0 passes a broken-looking position
    };
    Layout offFloor;
    offFloor.ButtonData = {Button(5, 3, {{E, 1}})};
    offFloor.PushablesData = {{6, 1, 3}};
    offFloor.ConsumerData = {{1, {0, 0, 0}}};
    Layout intoButton; // a push of two cells tests only the cell after the row
    intoButton.ButtonData = {Button(0, 3, {{E, 2}}), Button(3, 3, {})};
    intoButton.PushablesData = {{1, 1, 3}};
    intoButton.ConsumerData = {{1, {0, 0, 0}}};
    Layout acrossButton = intoButton; // three cells, over the button
    acrossButton.ButtonData[0] = Button(0, 3, {{E, 3}});
    Layout ontoBlock;
    ontoBlock.ButtonData = {Button(0, 3, {{E, 2}})};
    ontoBlock.PushablesData = {{1, 1, 3}, {3, 1, 3}};
    ontoBlock.ConsumerData = {{1, {0, 0, 0}}};
    Layout clean = ontoBlock;
    clean.PushablesData = {{1, 1, 3}, {2, 1, 3}}; // a row moves together
    const Case cases[] = {
        {"off the floor", offFloor, true},
        {"into a button cell", intoButton, true},
        {"across a button cell", acrossButton, true},
        {"onto another block", ontoBlock, true},
        {"a row", clean, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Board board(c.Level);
        StateGraph graph = Explore(board);
        ASSERT_GE(graph.Broken.size(), 1u);
        EXPECT_EQ(graph.Broken[0] != 0, c.Broken);
        EXPECT_EQ(RandomBrokenChance(graph, 20) > 0, c.Broken);
    }
}

TEST(GraphSignature, IgnoresNamesAndTellsDifferentGraphsApart) {
    Layout level = RowThenNorth();
    Layout renamed = level; // the buttons in the other order, the whole board moved one cell
    std::swap(renamed.ButtonData[0], renamed.ButtonData[1]);
    for (ButtonData& b : renamed.ButtonData) {
        b.Position.X += 1;
        for (PusherData& p : b.Pushers)
            p.Position.X += 1;
    }
    for (PushableData& p : renamed.PushablesData)
        p.Position.X += 1;
    for (ConsumerData& h : renamed.ConsumerData)
        h.Position.X += 1;
    auto signature = [](const Layout& l) { return GraphSignature(Explore(Board(l))); };
    EXPECT_EQ(signature(level), signature(renamed));
    EXPECT_NE(signature(level), signature(TwoTasks()));
}

TEST(SolutionShape, GroupsPairsPatternsAndFileOrder) {
    Board tasks(TwoTasks()), row(RowThenNorth());
    EXPECT_EQ(IndependentGroups(Explore(tasks), {0, 1}), 2);
    EXPECT_EQ(IndependentGroups(Explore(row), {1, 0}), 1);
    struct Case {
        std::vector<int> Taps;
        const char* Pattern;
        int Repeated;
        bool FileOrder;
    };
    const Case cases[] = {
        {{2, 0, 2, 1}, "ABAC", 0, false}, {{1, 2, 1, 2}, "ABAB", 1, true}, {{0, 1}, "AB", 0, true},
        {{3, 3, 3, 3}, "AAAA", 2, false}, {{2, 1, 0}, "ABC", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RepeatedPairs(c.Taps), c.Repeated);
        EXPECT_EQ(SolutionPattern(c.Taps), c.Pattern);
        EXPECT_EQ(FollowsFileOrder(c.Taps), c.FileOrder) << SolutionPattern(c.Taps);
    }
}

TEST(Centring, MovesTheObjectsToTheFloorsMiddle) {
    Layout l;
    l.ButtonData = {Button(0, 0, {{E, 1}})};
    l.PushablesData = {{1, 1, 0}};
    l.ConsumerData = {{1, {3, 0, 1}}};
    ASSERT_TRUE(CentreLayout(l));
    LevelReport r = ReportLevel(l, 0);
    EXPECT_LE(std::abs(r.OffCentreX), 0.5);
    EXPECT_LE(std::abs(r.OffCentreZ), 0.5);
    EXPECT_FALSE(r.Crowded);
    EXPECT_EQ(l.ButtonData[0].Pushers[0].Position,
              l.ButtonData[0].Position); // pushers move with their button
}

TEST(KendallTau, CountsOrderAndTies) {
    EXPECT_DOUBLE_EQ(KendallTau({1, 2, 3, 4}), 1.0);
    EXPECT_DOUBLE_EQ(KendallTau({4, 3, 2, 1}), -1.0);
    EXPECT_NEAR(KendallTau({1, 1, 2, 2}), 4 / std::sqrt(6.0 * 4), 1e-12); // ties weigh out of the denominator
    EXPECT_NEAR(KendallTau({1, 3, 2, 4}), 4.0 / 6, 1e-12);
}

TEST(Hint, AnswersFromAnyPosition) {
    Board board(RowThenNorth());
    struct Case {
        const char* Name;
        Position At;
        Hint::Kind Answer;
        int Button;
    };
    const Case cases[] = {
        {"start", {{{2, 1, 3}, {3, 1, 3}}, {0, 0}, {}}, Hint::kButton, 1},
        {"row pushed", {{{3, 1, 3}, {4, 0, 3}}, {1, 0}, {}}, Hint::kButton, 0},
        {"front block sent north alone", {{{2, 1, 3}, {3, 0, 4}}, {0, 1}, {}}, Hint::kNoWay, -1},
        {"both holes full", {{}, {1, 1}, {}}, Hint::kWon, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Hint hint = NextTap(board, StateFromPosition(board, c.At));
        EXPECT_EQ(hint.Answer, c.Answer);
        EXPECT_EQ(hint.Button, c.Button);
    }
    EXPECT_THROW(StateFromPosition(board, {{}, {0, 0, 0}, {}}), LayoutError); // a hole too many
    EXPECT_THROW(StateFromPosition(board, {{}, {}, {{E}}}), LayoutError);     // no dispenser there
}

} // namespace
} // namespace bp::tools
