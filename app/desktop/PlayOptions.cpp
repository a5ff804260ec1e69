#include "app/desktop/PlayOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace bp::app {

namespace {

// Accepts plain decimal digits only, so a sign, a space or an empty text fails. `out` is written
// only on success.
bool ParseInt(std::string_view text, int& out) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

bool ParseSize(std::string_view text, int& w, int& h) {
    // "720x1280", "720X1280" or "720×1280" (the multiplication sign in UTF-8).
    size_t at = text.find_first_of("xX");
    // Bytes to step over after the width: one for a letter, two for the UTF-8 sign. "720x1280"
    // splits at 3 and the height starts at 4.
    size_t skip = 1;
    if (at == std::string_view::npos) {
        at = text.find("\xC3\x97");
        skip = 2;
    }
    if (at == std::string_view::npos) return false;
    // A second separator lands in the height text and fails as a non-digit. The width may already
    // be written when the height or the range check fails.
    if (!ParseInt(text.substr(0, at), w) || !ParseInt(text.substr(at + skip), h)) return false;
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

bool ParseSeconds(const char* text, double& out) {
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // Rejects overflow, text with no number, trailing characters as in "5s", and the "inf" and
    // "nan" that strtod accepts. "1e3" passes as 1000.
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v) || v < 0 || v > 3600) return false;
    out = v;
    return true;
}

} // namespace

const char* PlayUsage() {
    return "usage: blockpark [play] [--windowed WxH] [--level N] [--screenshot FILE [--after S] [--script "
           "FILE]]\n"
           "                        [--measure [--after S]] [--autoplay] [--samples N] [--no-vsync]\n"
           "                        [--render-scale S] [--from-notification]\n"
           "  --windowed WxH     window size (default 720x1280, fitted to the screen)\n"
           "  --level N          start at level N instead of the stored one\n"
           "  --screenshot FILE  render S seconds (--after, default 1) of the first level, write a PNG, "
           "exit\n"
           "  --script FILE      with --screenshot: then run a scenario script (as `blockpark sim` reads "
           "it)\n"
           "  --measure          play S seconds, print frame timings and memory as JSON, exit\n"
           "  --autoplay         tap the board's buttons in turn, every 0.6 s (a measured run always does)\n"
           "  --samples N        samples a pixel for smooth edges (default 4, 1 on a software renderer)\n"
           "  --no-vsync         do not wait for the display between frames\n"
           "  --render-scale S   draw the scene at S (0.25 to 1) of the window's size, the UI at full size\n"
           "                     (default 1, less on a software renderer)\n"
           "  --from-notification  start as if opened by a tap on the pending reminder\n";
}

bool ParsePlayOptions(int argc, const char* const* argv, PlayOptions& out, std::string& error) {
    out = PlayOptions{};
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            out.Help = true;
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return false;
            if (!*v) {
                error = "--screenshot needs a file name";
                return false;
            }
            out.Screenshot = v;
        } else if (a == "--script") {
            const char* v = value("a file name");
            if (!v) return false;
            out.Script = v;
        } else if (a == "--after") {
            const char* v = value("a number of seconds");
            if (!v) return false;
            if (!ParseSeconds(v, out.After)) {
                error = "--after: '" + std::string(v) + "' is not a number of seconds (0 to 3600)";
                return false;
            }
        } else if (a == "--windowed") {
            const char* v = value("a size WxH");
            if (!v) return false;
            if (!ParseSize(v, out.Width, out.Height)) {
                error =
                    "--windowed: '" + std::string(v) + "' is not a size like 720x1280 (64 to 8192 each way)";
                return false;
            }
            out.SizeGiven = true;
        } else if (a == "--level") {
            const char* v = value("a level number");
            if (!v) return false;
            if (!ParseInt(v, out.Level) || out.Level < 1) {
                error = "--level: '" + std::string(v) + "' is not a level number (1 or more)";
                return false;
            }
        } else if (a == "--measure") {
            out.Measure = true;
        } else if (a == "--samples") {
            const char* v = value("a number of samples");
            if (!v) return false;
            if (!ParseInt(v, out.Samples) || out.Samples < 1 || out.Samples > 16) {
                error = "--samples: '" + std::string(v) + "' is not a number of samples (1 to 16)";
                return false;
            }
        } else if (a == "--render-scale") {
            const char* v = value("a scale");
            if (!v) return false;
            double scale = 0;
            if (!ParseSeconds(v, scale) || scale < 0.25 || scale > 1) {
                error = "--render-scale: '" + std::string(v) + "' is not a scale from 0.25 to 1";
                return false;
            }
            out.RenderScale = float(scale);
        } else if (a == "--autoplay") {
            out.AutoPlay = true;
        } else if (a == "--no-vsync") {
            out.NoVSync = true;
        } else if (a == "--from-notification") {
            out.FromNotification = true;
        } else {
            error = "unknown argument '" + std::string(a) + "'";
            return false;
        }
    }
    if (!out.Script.empty() && out.Screenshot.empty() && !out.Measure) {
        error = "--script goes with --screenshot or --measure";
        return false;
    }
    if (out.Measure && !out.Screenshot.empty()) {
        error = "--measure and --screenshot do not go together";
        return false;
    }
    return true;
}

} // namespace bp::app
