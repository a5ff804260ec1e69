// The play command's arguments: the forms it accepts and the ones it refuses, naming the argument.
#include "app/desktop/PlayOptions.h"

#include <gtest/gtest.h>

namespace bp::app {
namespace {

// Each case goes through Parse, which builds an argument list as main would receive it and returns
// the parser's verdict, the options and the error text together. Accepted forms are compared field
// by field, which also fixes the defaults for arguments left out. Refused forms must fail with an
// error that contains a given piece of text.
struct Parsed {
    bool Ok;
    PlayOptions Options;
    std::string Error;
};

Parsed Parse(std::vector<const char*> args) {
    // The parser is given the program's name first, as in argv, so the case's own arguments start
    // at index 1.
    args.insert(args.begin(), "play");
    Parsed p;
    p.Ok = ParsePlayOptions(int(args.size()), args.data(), p.Options, p.Error);
    return p;
}

TEST(PlayOptionsTest, AcceptedForms) {
    struct Case {
        std::vector<const char*> Args;
        std::string Screenshot;
        double After;
        int Width, Height;
        int Level;
    };
    // The first row gives the defaults: 1 second, 720x1280 and level 0, which means no level was
    // asked for. The multiplication sign is written as UTF-8 bytes, and its literal is split
    // before 960 because a hex escape would otherwise take in the digits that follow.
    const std::vector<Case> cases = {
        {{}, "", 1.0, 720, 1280, 0},
        {{"--screenshot", "out.png", "--after", "2.5"}, "out.png", 2.5, 720, 1280, 0},
        {{"--windowed", "540x960"}, "", 1.0, 540, 960, 0},
        {{"--windowed", "540X960"}, "", 1.0, 540, 960, 0},
        {{"--windowed", "540\xC3\x97"
                        "960"},
         "",
         1.0,
         540,
         960,
         0}, // the multiplication sign
        {{"--level", "91", "--after", "0"}, "", 0.0, 720, 1280, 91},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.Args);
        ASSERT_TRUE(p.Ok) << p.Error;
        EXPECT_EQ(p.Options.Screenshot, c.Screenshot);
        EXPECT_DOUBLE_EQ(p.Options.After, c.After);
        EXPECT_EQ(p.Options.Width, c.Width);
        EXPECT_EQ(p.Options.Height, c.Height);
        EXPECT_EQ(p.Options.Level, c.Level);
    }
    EXPECT_EQ(Parse({"--samples", "4"}).Options.Samples, 4);
    EXPECT_EQ(Parse({}).Options.Samples, -1); // chosen by the renderer found
    // The size alone cannot tell a given 720x1280 from the default, so a separate flag records
    // that --windowed was used.
    EXPECT_TRUE(Parse({"--windowed", "540x960"}).Options.SizeGiven);
    EXPECT_FALSE(Parse({}).Options.SizeGiven);
}

TEST(PlayOptionsTest, RefusedForms) {
    struct Case {
        std::vector<const char*> Args;
        const char* Mentions;
    };
    // Being readable as a number is not enough: 1e9 and nan are refused for --after, and so is 2s
    // for its trailing letter. The --measure row fails for the combination with --screenshot.
    const std::vector<Case> cases = {
        {{"--windowed"}, "--windowed needs"},
        {{"--windowed", "720"}, "--windowed"},
        {{"--windowed", "x1280"}, "--windowed"},
        {{"--windowed", "720x1280x3"}, "--windowed"},
        {{"--windowed", "10x10"}, "--windowed"}, // too small to play in
        {{"--windowed", "-720x1280"}, "--windowed"},
        {{"--after", "soon"}, "--after"},
        {{"--after", "1e9"}, "--after"},
        {{"--after", "nan"}, "--after"},
        {{"--after", "2s"}, "--after"},
        {{"--level", "0"}, "--level"},
        {{"--level", "3.5"}, "--level"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--screenshot", "a.png", "--measure"}, "--measure"},
        {{"--samples", "0"}, "--samples"},
        {{"--samples", "32"}, "--samples"},
        {{"--fullscreen"}, "unknown argument '--fullscreen'"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.Args);
        EXPECT_FALSE(p.Ok) << c.Args.front();
        EXPECT_NE(p.Error.find(c.Mentions), std::string::npos) << p.Error;
    }
}

} // namespace
} // namespace bp::app
