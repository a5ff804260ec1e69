// The desktop program's picture, taken with --screenshot under a virtual X display: the board's
// pieces appear in their colours where the game puts them, the dispenser's counter text is drawn
// over its cap, the ground takes the board's shadow and meets the clear colour around it without a
// seam, and the same run gives the same picture.
#include "app/GameApp.h"
#include "app/art/BoardArt.h"
#include "app/desktop/Picture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "support/ProgramRun.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace bp::testing {
namespace {

using engine::Color;
using engine::Vector3;

constexpr int kWidth = 720, kHeight = 1280;

// The same level played headless for the same second tells where each piece is on the screen.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }

    std::unique_ptr<app::GameApp> Play(int level) {
        auto game = std::make_unique<app::GameApp>(app::GameOptions::AtLevel(level, kWidth, kHeight));
        for (int i = 0; i < 60; ++i)
            game->Frame(1.0 / 60.0);
        return game;
    }

    Picture Shoot(int level, const std::string& name) {
        std::string file = (std::filesystem::path(m_dir.Path()) / name).string();
        ProgramResult run =
            RunBlockparkOnXvfb({"--screenshot", file, "--after", "1", "--level", std::to_string(level)});
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        Picture picture;
        EXPECT_TRUE(picture.Load(file)) << "no PNG at " << file << "\n" << run.Output;
        EXPECT_EQ(picture.Width, kWidth);
        EXPECT_EQ(picture.Height, kHeight);
        return picture;
    }

    static Vector3 Screen(const Vector3& world) {
        return GamePlay::Instance()->GameCamera->WorldToScreenPoint(world);
    }

    static std::vector<Swatch> Swatches() {
        const app::Palette& p = app::BoardPalette();
        Color clear = GamePlay::Instance()->GameCamera->ClearColor;
        return {{"floor", p.Floor},          {"block", p.Block},
                {"hole", p.HolePit},         {"button base", p.ButtonBase},
                {"pusher cap", p.PusherCap}, {"dispenser cap", p.DispenserCap},
                {"belt", p.BeltFrame},       {"background", clear},
                {"ground", p.Ground}};
    }

    TempDir m_dir;
};

TEST_F(ScreenshotTest, BoardPiecesShowInTheirColoursWhereTheGamePutsThem) {
    // Level 5: past the tutorial, whose marker would cover a button.
    auto game = Play(5);
    Stage* stage = GamePlay::Instance()->Stage.Get();
    ASSERT_TRUE(stage);
    ASSERT_FALSE(stage->Pushables.empty());
    ASSERT_FALSE(stage->Consumers.empty());
    ASSERT_FALSE(stage->Buttons.empty());
    Picture picture = Shoot(5, "level5.png");
    ASSERT_FALSE(picture.Rgb.empty());
    const auto swatches = Swatches();

    struct Probe {
        const char* Expected;
        Vector3 World;
    };
    std::vector<Probe> probes;
    for (PushableView* block : stage->Pushables)
        probes.push_back(
            {"block", block->GetTransform()->Position() + Vector3{0, -0.5f + app::kBlockHeight, 0}});
    for (ConsumerView* hole : stage->Consumers)
        probes.push_back({"hole", hole->GetTransform()->Position() + Vector3{0, 0.3f, 0}});
    for (ButtonPusherView* button : stage->Buttons)
        probes.push_back({"pusher cap", button->GetTransform()->Position() + Vector3{0, 0.12f, 0}});
    // A floor tile far from every piece.
    for (const auto& [cell, view] : stage->Floors) {
        bool free = true;
        for (PushableView* b : stage->Pushables)
            free = free && std::abs(b->Pos.x - cell.x) + std::abs(b->Pos.z - cell.y) > 1;
        for (ConsumerView* h : stage->Consumers)
            free = free && std::abs(h->Pos.x - cell.x) + std::abs(h->Pos.z - cell.y) > 1;
        for (ButtonPusherView* b : stage->Buttons)
            free =
                free && std::abs(b->Data->Position.X - cell.x) + std::abs(b->Data->Position.Z - cell.y) > 2;
        if (free) {
            probes.push_back({"floor", {float(cell.x), 0.5f, float(cell.y)}});
            break;
        }
    }
    for (const Probe& probe : probes) {
        Vector3 s = Screen(probe.World);
        ASSERT_GT(s.x, 0);
        ASSERT_LT(s.x, kWidth);
        Color seen = picture.At(s.x, s.y);
        EXPECT_EQ(Nearest(seen, swatches), probe.Expected)
            << "at screen (" << s.x << ", " << s.y << ") the picture shows " << ToString(seen);
    }
    // Above the board: the calm background, no piece.
    std::string top = Nearest(picture.At(kWidth / 2.f, kHeight - 20.f), swatches);
    EXPECT_TRUE(top == "background" || top == "ground") << top;
}

TEST_F(ScreenshotTest, DispenserCounterTextIsDrawnOnItsCap) {
    // Level 58 is the first with a dispenser.
    auto game = Play(58);
    Stage* stage = GamePlay::Instance()->Stage.Get();
    ASSERT_TRUE(stage);
    const engine::Label* counter = nullptr;
    for (ButtonPusherView* b : stage->Buttons)
        if (b->AmountDisplay && !b->AmountDisplay->PlainText().empty()) counter = b->AmountDisplay.Get();
    ASSERT_TRUE(counter) << "no dispenser shows a counter";
    Picture picture = Shoot(58, "level58.png");
    ASSERT_FALSE(picture.Rgb.empty());

    // The glyphs' ink: pixels near the counter's text colour inside the label's rectangle.
    engine::Rect r = counter->ScreenRect();
    const Color ink = counter->GetColor();
    int inkPixels = 0, total = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            ++total;
            if (Distance(picture.At(float(x), float(y), 0), ink) < 0.12f) ++inkPixels;
        }
    ASSERT_GT(total, 0);
    // Text, not a filled box and not nothing: some ink and far more of something else.
    EXPECT_GT(inkPixels, 40) << "counter '" << counter->PlainText() << "' at " << r.x << "," << r.y;
    EXPECT_LT(inkPixels, total / 2);
    // Outside the label's rectangle, a little way to one side or the other (a dark hole may lie
    // on one), there is no ink.
    Color left = picture.At(r.x - 40, r.y + r.height / 2, 2);
    Color right = picture.At(r.x + r.width + 40, r.y + r.height / 2, 2);
    EXPECT_GT(std::max(Distance(left, ink), Distance(right, ink)), 0.2f)
        << ToString(left) << " " << ToString(right);
}

// Pixels near a colour within a circle of the picture (screen pixels, origin bottom-left).
int CountNear(const Picture& picture, Vector3 centre, float radius, const Color& colour, float within) {
    int n = 0;
    const int steps = static_cast<int>(2 * radius); // whole pixels across the circle
    for (int i = 0; i <= steps; ++i)
        for (int k = 0; k <= steps; ++k) {
            float y = centre.y - radius + static_cast<float>(i);
            float x = centre.x - radius + static_cast<float>(k);
            if ((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) <= radius * radius &&
                Distance(picture.At(x, y, 0), colour) < within)
                ++n;
        }
    return n;
}

TEST_F(ScreenshotTest, MarksShowEachArmsPushEachDispensersWaysAndEachHolesCapacity) {
    // Level 60: arms pushing one and two cells (one facing the camera), a dispenser, holes for
    // one and two blocks.
    auto game = Play(60);
    Stage* stage = GamePlay::Instance()->Stage.Get();
    ASSERT_TRUE(stage);
    Picture picture = Shoot(60, "level60.png");
    ASSERT_FALSE(picture.Rgb.empty());
    const app::Palette& pal = app::BoardPalette();

    // Chevrons on single-cell caps: more ink on a cap whose arm pushes two cells than on one
    // whose arm pushes one, whichever way it faces.
    double ink[3] = {0, 0, 0};
    int caps[3] = {0, 0, 0};
    bool southArm = false;
    for (ButtonPusherView* b : stage->Buttons) {
        if (b->Data->Pushers.size() != 1 || !b->Data->Dispensers.empty()) continue;
        const PusherData& arm = b->Data->Pushers.front();
        int length = std::clamp(arm.Length, 1, 2);
        southArm = southArm || Grid(arm.Direction) == Stage::South;
        Vector3 cap = Screen(b->GetTransform()->Position() + Vector3{0, 0.12f, 0});
        int n = CountNear(picture, cap, 22, pal.PushMark, 0.06f);
        EXPECT_GT(n, 8) << "no chevron on the cap at " << b->Data->Position.X << ", " << b->Data->Position.Z;
        ink[length] += n;
        ++caps[length];
    }
    ASSERT_GT(caps[1], 0);
    ASSERT_GT(caps[2], 0);
    EXPECT_TRUE(southArm);
    EXPECT_GT(ink[2] / caps[2], 1.5 * ink[1] / caps[1]);

    // The dispenser's arrow on its cap.
    int arrows = 0;
    for (ButtonPusherView* b : stage->Buttons)
        if (!b->Data->Dispensers.empty())
            arrows += CountNear(picture, Screen(b->GetTransform()->Position() + Vector3{0, 0.12f, 0}), 30,
                                pal.DispenseArrow, 0.08f);
    EXPECT_GT(arrows, 8);

    // A pip a block along each hole's near rim: twice the pips on a two-block hole.
    double pips[3] = {0, 0, 0};
    int holes[3] = {0, 0, 0};
    for (ConsumerView* h : stage->Consumers) {
        int amount = std::clamp(h->Amount, 1, 2);
        Vector3 rim = Screen(h->GetTransform()->Position() + Vector3{0, 0.5f, -0.38f});
        pips[amount] += CountNear(picture, rim, 30, pal.PipEmpty, 0.1f);
        ++holes[amount];
    }
    ASSERT_GT(holes[1], 0);
    ASSERT_GT(holes[2], 0);
    EXPECT_GT(pips[1] / holes[1], 4);
    EXPECT_GT(pips[2] / holes[2], 1.5 * pips[1] / holes[1]);
}

TEST_F(ScreenshotTest, TheLitGroundTakesTheBoardsShadowAndMeetsTheClearColourWithoutASeam) {
    auto game = Play(91);
    Picture picture = Shoot(91, "level91.png");
    ASSERT_FALSE(picture.Rgb.empty());
    const Color clear = GamePlay::Instance()->GameCamera->ClearColor;
    const app::GroundArea a = app::LitGroundArea();
    const float y = app::kGroundY;
    // Across the lit ground's near edge, which the light leaves alone and the camera sees between
    // the buttons: a step inside and a step outside show the same colour, the clear colour. (Its
    // other edges lie behind the board or off this screen.)
    struct Edge {
        const char* name;
        Vector3 inside, outside;
    };
    const Edge edges[] = {
        {"near, left of the middle", {1.3f, y, a.MinZ + 0.1f}, {1.3f, y, a.MinZ - 0.2f}},
        {"near, right of the middle", {5.2f, y, a.MinZ + 0.1f}, {5.2f, y, a.MinZ - 0.2f}},
    };
    for (const Edge& e : edges) {
        const Vector3 in = Screen(e.inside), out = Screen(e.outside);
        const Color inside = picture.At(in.x, in.y, 1), outside = picture.At(out.x, out.y, 1);
        // Within an eight-bit step in each channel.
        EXPECT_LT(Distance(inside, outside), 1.8f / 255)
            << e.name << ": lit ground " << ToString(inside) << " at " << in.x << ", " << in.y
            << ", around it " << ToString(outside);
        EXPECT_LT(Distance(outside, clear), 1.8f / 255) << e.name << ": " << ToString(outside);
    }
    // The board's own shadow on the ground to its right, inside the lit ground.
    const Vector3 shade = Screen({7.f, y, 3});
    ASSERT_LT(7.f, a.MaxX);
    EXPECT_GT(Distance(picture.At(shade.x, shade.y, 1), clear), 0.1f)
        << "no shadow on the ground at " << shade.x << ", " << shade.y << ": "
        << ToString(picture.At(shade.x, shade.y, 1));
}

TEST_F(ScreenshotTest, SameRunGivesTheSamePicture) {
    std::string a = (std::filesystem::path(m_dir.Path()) / "a.png").string();
    std::string b = (std::filesystem::path(m_dir.Path()) / "b.png").string();
    ASSERT_EQ(RunBlockparkOnXvfb({"--screenshot", a, "--after", "0.5", "--windowed", "360x640"}).ExitCode, 0);
    ASSERT_EQ(RunBlockparkOnXvfb({"--screenshot", b, "--after", "0.5", "--windowed", "360x640"}).ExitCode, 0);
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::string first = read(a);
    EXPECT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == read(b));
}

// A machine without a sound card plays silently: the game says so once and runs on.
TEST_F(ScreenshotTest, PlaysWithoutSoundWhenNoSoundDeviceOpens) {
    ProgramResult run = RunBlockparkOnXvfb({"--measure", "--after", "1", "--windowed", "360x640"},
                                           {{"ALSOFT_DRIVERS", "no-such-driver"}});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    const std::string line = "playing without sound";
    size_t first = run.Output.find(line);
    EXPECT_NE(first, std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find(line, first + 1), std::string::npos) << "said more than once:\n" << run.Output;
    EXPECT_NE(run.Output.find("\"fps\":"), std::string::npos) << run.Output;

    // With OpenAL's null device the game has a device and says nothing of the kind.
    ProgramResult withDevice = RunBlockparkOnXvfb({"--measure", "--after", "1", "--windowed", "360x640"},
                                                  {{"ALSOFT_DRIVERS", "null"}});
    EXPECT_EQ(withDevice.ExitCode, 0) << withDevice.Output;
    EXPECT_EQ(withDevice.Output.find(line), std::string::npos) << withDevice.Output;
}

TEST(PlayCommandTest, BadArgumentsStopWithUsageBeforeAnyWindowOpens) {
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {{"--windowed", "wide"}, "--windowed"},
        {{"play", "--screenshot"}, "--screenshot needs"},
        {{"--after", "-1"}, "--after"},
        {{"play", "--frobnicate"}, "unknown argument"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {BlockparkPath()};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        // No display at all: the arguments are refused before one is needed.
        ProgramResult run = bp::testing::Run(argv, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(run.ExitCode, 2) << run.Output;
        EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find("usage: blockpark"), std::string::npos) << run.Output;
    }
}

TEST(PlayCommandTest, WithoutADisplayItSaysSoAndFails) {
    ProgramResult run = bp::testing::Run({BlockparkPath(), "--windowed", "360x640"},
                                         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("cannot open a window"), std::string::npos) << run.Output;
}

} // namespace
} // namespace bp::testing
