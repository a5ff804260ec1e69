// The generator: the same seed makes the same levels, candidates stay on the floor, and what it
// keeps passes the checks it claims.

#include "tools/generator/Generator.h"
#include "tools/levels/LevelSet.h"

#include <cmath>
#include <gtest/gtest.h>

namespace bp::tools {
namespace {

// Only the layout goes into the text; a candidate's solution and metrics are not part of the
// comparison.
std::vector<std::string> Json(const std::vector<Candidate>& levels) {
    std::vector<std::string> out;
    out.reserve(levels.size());
    for (const Candidate& c : levels)
        out.push_back(LayoutToJson(c.Level));
    return out;
}

TEST(Generator, SameSeedSameLevels) {
    auto first = Generate(7, 2, 2, 40000);
    auto again = Generate(7, 2, 2, 40000);
    // Two empty lists would compare equal, so the number of levels is settled first.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(Json(first), Json(again));
    // Without this a generator that ignored its seed would pass.
    EXPECT_NE(Json(first), Json(Generate(8, 2, 2, 40000)));
}

TEST(Generator, CandidatesStayOnTheFloor) {
    auto onFloor = [](GridPos p) { return p.X >= 0 && p.X < 7 && p.Z >= 0 && p.Z < 7; };
    for (int band = 0; band < static_cast<int>(Bands().size()); ++band)
        for (uint64_t seed = 0; seed < 40; ++seed) {
            Layout l = MakeCandidate(seed, band);
            for (const ButtonData& b : l.ButtonData) {
                EXPECT_TRUE(onFloor(b.Position));
                for (const PusherData& p : b.Pushers)
                    EXPECT_TRUE(onFloor(p.Position));
            }
            for (const PushableData& p : l.PushablesData)
                EXPECT_TRUE(onFloor(p.Position) && p.Position.Y == 1);
            for (const ConsumerData& h : l.ConsumerData)
                EXPECT_TRUE(onFloor(h.Position) && h.Position.Y == 0);
            for (const BeltData& b : l.BeltData)
                EXPECT_TRUE(onFloor(b.Position) && b.Position.Y == 0);
            EXPECT_NO_THROW(Board{l}) << "band " << band << " seed " << seed;
        }
}

TEST(Generator, KeptLevelsUseTheirBandsMechanicAndPassTheChecks) {
    for (int band : {1, 5, 8, 9, 12}) {
        auto kept = Generate(3, band, 1, 400000);
        // Fatal, because kept[0] below needs an element.
        ASSERT_EQ(kept.size(), 1u) << "band " << band;
        const Candidate& c = kept[0];
        Board board(c.Level);
        SolutionTrace trace = TraceSolution(board, c.Solution);
        EXPECT_TRUE(trace.Wins);
        // These are bit masks. If Required were 0b0110, a Used of 0b0111 would pass and 0b0101
        // would fail, lacking a required bit. The last check of the loop goes the other way: no
        // used bit may lie outside Allowed.
        EXPECT_EQ(trace.Used & Bands()[band].Required, Bands()[band].Required);
        EXPECT_TRUE(IsTieRobust(board, c.Solution));
        EXPECT_TRUE(IsMinimal(c.Level, c.Solution));
        EXPECT_LE(c.Metrics.RandomWin20, Bands()[band].MaxRandomWin);
        // Only lengths are compared, since different solutions can be equally short.
        EXPECT_EQ(Solve(board).Solution.size(), c.Solution.size());
        // Centred, clean, one interacting whole, losable, and not in file order.
        LevelReport r = ReportLevel(c.Level, 10);
        EXPECT_LE(std::abs(r.OffCentreX), 0.5);
        EXPECT_LE(std::abs(r.OffCentreZ), 0.5);
        EXPECT_TRUE(c.Metrics.CleanShortest);
        EXPECT_LT(c.Metrics.BrokenChance, 0.05);
        EXPECT_EQ(c.Metrics.Groups, 1);
        EXPECT_TRUE(c.Metrics.CanBeLost);
        EXPECT_FALSE(FollowsFileOrder(c.Solution));
        EXPECT_EQ(trace.Used & ~Bands()[band].Allowed, 0u);
    }
}

TEST(Analysis, IdlePiecesAreFound) {
    // A block that nothing ever touches, and a button whose arm faces nothing.
    Layout l;
    ButtonData push;
    push.Position = {1, 1, 3};
    push.Pushers = {{1, 1, DirectionVector(1), {1, 1, 3}}};
    l.ButtonData = {push};
    l.PushablesData = {{2, 1, 3}};
    l.ConsumerData = {{1, {3, 0, 3}}};
    EXPECT_TRUE(IsMinimal(l, {0}));
    Layout extraBlock = l;
    extraBlock.PushablesData.push_back({5, 1, 5});
    EXPECT_FALSE(IsMinimal(extraBlock, {0}));
    Layout extraButton = l;
    ButtonData idle = push;
    idle.Position = idle.Pushers[0].Position = {5, 1, 0};
    extraButton.ButtonData.push_back(idle);
    EXPECT_FALSE(IsMinimal(extraButton, {0}));
}

} // namespace
} // namespace bp::tools
