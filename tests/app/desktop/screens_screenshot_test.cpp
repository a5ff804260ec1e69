// The screens as the desktop program draws them, taken with --screenshot and a scenario script
// under a virtual X display: the same script played headless tells where each button and label
// is; the picture must show each button's face there and each label's text as ink in its box.
#include "app/desktop/Picture.h"
#include "app/sim/ScenarioRunner.h"
#include "app/sim/ScreenProbe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace bp::testing {
namespace {

// Each test plays a script twice: in the real program, which saves a picture, and in a headless
// runner, whose user interface tells where things should be. Rectangles and colours come from the
// headless run and are looked up in the picture, so both must reach the same frame with the same
// script. Button faces are checked by one averaged sample, label texts by counting pixels of the
// ink colour. The shop's car view is checked by the share of samples in the car's and the
// backdrop's colours.
constexpr int kWidth = 720, kHeight = 1280;

// One tap wins this board: the pusher at (0,1,3) moves the block from (1,1,3) to (2,1,3), over the
// only hole, which holds one block.
const char* kWin =
    R"({"ButtonData":[{"Charges":0,"Pushers":[{"Width":1,"Length":1,"Direction":[1,0,0],"Position":[0,1,3]}],)"
    R"("Dispensers":[],"Position":[0,1,3]}],"PushablesData":[{"Position":[1,1,3]}],)"
    R"("ConsumerData":[{"Amount":1,"Position":[2,0,3]}],"DispenserData":[],"BeltData":[],"HintData":[]})";

struct Screen {
    const char* Name;
    std::string Script; // after the first half second of level 5
    std::vector<const char*> Buttons;
    std::vector<const char*> Texts;
};

// The shown label with this text, or null.
const engine::Label* LabelWithText(const std::string& text) {
    // The canvas list is global, so the headless runner must still be alive here and the result
    // belongs to it. The text must match in full, and the first match in draw order is returned.
    for (engine::Canvas* canvas : engine::Canvas::DrawOrder())
        for (engine::Graphic* g : canvas->Graphics())
            if (auto* label = dynamic_cast<engine::Label*>(g); label && label->PlainText() == text)
                return label;
    return nullptr;
}

class ScreensScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
        // The unnamed stream is destroyed at the end of the statement, which closes the file, so
        // it is complete before the program reads it.
        std::ofstream(Path("win.json")) << kWin;
        std::string stuck = kWin;
        // Moves the hole to (5,0,3), out of the pusher's reach, so the same tap leaves the block
        // stuck at (2,1,3). The text replaced is 7 characters long and must occur in kWin exactly
        // as written; otherwise find gives npos and replace throws.
        stuck.replace(stuck.find("[2,0,3]"), 7, "[5,0,3]");
        std::ofstream(Path("stuck.json")) << stuck;
    }
    std::string Path(const std::string& name) const {
        return (std::filesystem::path(m_dir.Path()) / name).string();
    }

    TempDir m_dir;
};

TEST_F(ScreensScreenshotTest, EachScreenShowsItsButtonsAndTextsWhereTheGamePutsThem) {
    // The success and fail scripts make the same tap on the two layout files written in SetUp,
    // then wait for the result screen. The pause screen lists no buttons, so only its texts are
    // checked.
    const std::vector<Screen> screens = {
        {"hud", "", {"PauseButton", "SettingButton", "ResetButton", "SkinButton"}, {"LEVEL 5"}},
        {"success",
         "layout " + Path("win.json") + "\ntap 0 3\nwait 3\n",
         {"NextButton"},
         {"Level 5 Passed!", "Next", "Tap anywhere to go on"}},
        {"fail",
         "layout " + Path("stuck.json") + "\ntap 0 3\nwait 2.5\n",
         {"ReviveButton", "RestartButton"},
         {"Stuck!", "Revive", "Restart", "No thanks"}},
        {"pause", "click PauseButton\nframes 2\n", {}, {"Paused", "Tap to go on"}},
        {"settings",
         "click SettingButton\nwait 0.5\n",
         {"SoundButton", "VibratorButton"},
         {"Sound", "Vibration"}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.Name);
        const std::string script = Path(std::string(s.Name) + ".txt");
        std::ofstream(script) << s.Script;
        const std::string file = Path(std::string(s.Name) + ".png");
        ProgramResult run =
            RunBlockparkOnXvfb({"--screenshot", file, "--after", "0.5", "--level", "5", "--script", script});
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        Picture picture;
        ASSERT_TRUE(picture.Load(file)) << run.Output;
        // No --windowed is passed, so the picture has the program's default size.
        ASSERT_EQ(picture.Width, kWidth);
        ASSERT_EQ(picture.Height, kHeight);

        // The same frames headless: the program runs 30 frames, then the script after one more.
        app::ScenarioRunner headless;
        std::istringstream in("level 5\nframes 29\n" + s.Script);
        std::ostringstream out, err;
        ASSERT_EQ(headless.Run(in, out, err), 0) << err.str();

        for (const char* name : s.Buttons) {
            engine::Transform* button = app::FindShown(name);
            ASSERT_NE(button, nullptr) << name;
            const engine::Image* face = button->Find("Face")->GetGameObject()->GetComponent<engine::Image>();
            engine::Rect r = face->ScreenRect();
            // Near the top of the face, clear of its icon and caption.
            Color seen = picture.At(r.x + r.width / 2, r.y + r.height * 0.9f, 2);
            EXPECT_LT(Distance(seen, face->DrawColor()), 0.1f)
                << name << " at " << r.x << "," << r.y << " shows " << ToString(seen);
        }
        for (const char* text : s.Texts) {
            const engine::Label* label = LabelWithText(text);
            ASSERT_NE(label, nullptr) << text;
            engine::Rect r = label->ScreenRect();
            // A faded caption is drawn over what lies under its box (seen at the box's corner).
            const Color c = label->DrawColor(), under = picture.At(r.x + 2, r.y + 2, 1);
            // The usual blend by alpha: white text at alpha 0.5 over a grey of 0.2 gives 0.5 + 0.1
            // = 0.6. At alpha 1 the colour underneath drops out.
            const Color ink(c.r * c.a + under.r * (1 - c.a), c.g * c.a + under.g * (1 - c.a),
                            c.b * c.a + under.b * (1 - c.a));
            int inkPixels = 0, total = 0;
            for (int y = int(r.y); y < int(r.y + r.height); ++y)
                for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                    ++total;
                    // Radius 0 reads a single pixel; averaging would mix thin strokes with what
                    // surrounds them and lose the ink colour.
                    if (Distance(picture.At(float(x), float(y), 0), ink) < 0.15f) ++inkPixels;
                }
            // Glyphs, not a filled box and not nothing.
            EXPECT_GT(inkPixels, 30) << "'" << text << "' at " << r.x << "," << r.y;
            // In a box of 200 by 40 pixels the ink must cover more than 30 and fewer than 4000.
            EXPECT_LT(inkPixels, total / 2) << "'" << text << "'";
        }
    }
}

TEST_F(ScreensScreenshotTest, TheShopShowsTheCarInUseTurningInItsView) {
    const std::string script = Path("shop.txt");
    std::ofstream(script) << "click Bottom/SkinButton\nwait 1\n";
    const std::string file = Path("shop.png");
    ProgramResult run =
        RunBlockparkOnXvfb({"--screenshot", file, "--after", "0.5", "--level", "5", "--script", script});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    Picture picture;
    ASSERT_TRUE(picture.Load(file)) << run.Output;
    app::ScenarioRunner headless;
    // These lines repeat the shop script above; a change to one needs the same change in the
    // other, or the two runs show different moments.
    std::istringstream in("level 5\nframes 29\nclick Bottom/SkinButton\nwait 1\n");
    std::ostringstream out, err;
    ASSERT_EQ(headless.Run(in, out, err), 0) << err.str();

    for (const char* name : {"CloseButton", "NextPageButton"}) {
        engine::Transform* button = app::FindShown(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Image* face = button->Find("Face")->GetGameObject()->GetComponent<engine::Image>();
        engine::Rect r = face->ScreenRect();
        EXPECT_LT(Distance(picture.At(r.x + r.width / 2, r.y + r.height * 0.9f, 2), face->DrawColor()), 0.1f)
            << name;
    }
    // These two texts are looked for in the headless run only; the picture is not searched for
    // them.
    ASSERT_NE(LabelWithText("Garage"), nullptr);
    ASSERT_NE(LabelWithText("100"), nullptr) << "the first page's price";

    // The car view: the starter car's yellow body fills a good part of it, on the view's backdrop.
    engine::Transform* view = app::FindShown("CarView/Picture");
    ASSERT_NE(view, nullptr);
    engine::Rect r = view->GetGameObject()->GetComponent<engine::Image>()->ScreenRect();
    int body = 0, backdrop = 0, total = 0;
    // Starting 4 pixels in leaves out the view's edge, and steps of 2 read about a quarter of the
    // pixels. The total counts samples, so the shares below do not depend on the step.
    for (int y = int(r.y) + 4; y < int(r.y + r.height) - 4; y += 2)
        for (int x = int(r.x) + 4; x < int(r.x + r.width) - 4; x += 2) {
            ++total;
            const Color c = picture.At(float(x), float(y), 0);
            // Yellow in light or shade: red above green, and green well above blue. (0.9, 0.7,
            // 0.1) passes, while a grey of 0.5 fails on its blue.
            if (c.r > 0.45f && c.g > 0.3f && c.b < 0.3f && c.r > c.g && c.g > 1.5f * c.b) ++body;
            if (Distance(c, Color(0xDD / 255.f, 0xE8 / 255.f, 0xF0 / 255.f)) < 0.06f) ++backdrop;
        }
    // With 10000 samples, more than 500 must be body and more than 3333 backdrop.
    EXPECT_GT(body, total / 20) << "the car's body is drawn";
    EXPECT_GT(backdrop, total / 3) << "around it the view's backdrop";
}

} // namespace
} // namespace bp::testing
