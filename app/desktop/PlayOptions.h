#pragma once
// The command line of `blockpark [play]`: a window to play in, or a picture of the first level
// after some seconds (tests, bug reports), or a timed run that prints frame measurements.

#include <string>

namespace bp::app {

struct PlayOptions {
    std::string Screenshot; // --screenshot FILE: write a PNG and exit
    std::string Script;     // --script FILE: with --screenshot or --measure, a scenario script run first
    double After = 1.0;     // --after S: seconds of play before the picture (or of a measured run)
    int Width = 720, Height = 1280; // --windowed WxH (also W×H)
    bool SizeGiven = false;
    int Level = 0;         // --level N: start at level N (0: the stored level; pictures: level 1)
    bool Measure = false;  // --measure: play --after seconds, print frame timings as JSON, exit
    bool NoVSync = false;  // --no-vsync: frames as fast as they render
    bool AutoPlay = false; // --autoplay: tap the board's buttons in turn (always on with --measure)
    int Samples =
        -1; // --samples N: samples a pixel for smooth edges (-1: 4 on a GPU, 1 on a software renderer)
    // --render-scale S: the scene drawn at S of the window's size (-1: by the renderer, 1 on a GPU).
    float RenderScale = -1;
    bool FromNotification = false; // --from-notification: opened by a tap on the pending reminder
    bool Help = false;
};

// False with a message naming the bad argument. argv[0] is the command's own name.
bool ParsePlayOptions(int argc, const char* const* argv, PlayOptions& out, std::string& error);

const char* PlayUsage();

} // namespace bp::app
