// blockpark in the browser: reads the page's query (?level=N, ?autoplay, ?render-scale=S), starts the game
// and hands the page's animation frames to it. blockpark_state() answers the game's state as JSON, for the
// browser tests and for a person at the console.

#include "app/web/WebFrontend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <string>

namespace {

// clang-format off
EM_JS(int, bp_query_int, (const char* name, int fallback), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return fallback;
    if (value.length === 0) return 1; // a bare flag: ?autoplay
    var n = parseInt(value, 10);
    return isNaN(n) ? fallback : n;
});
EM_JS(double, bp_query_number, (const char* name, double fallback), {
    var n = parseFloat(new URLSearchParams(window.location.search).get(UTF8ToString(name)));
    return isNaN(n) ? fallback : n;
});
// clang-format on

bp::app::WebFrontend* g_frontend = nullptr;

EM_BOOL OnAnimationFrame(double now, void*) {
    g_frontend->Frame(now);
    return EM_TRUE;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* blockpark_state() {
    static std::string text;
    text = g_frontend ? g_frontend->StateJson() : "{}";
    return text.c_str();
}

int main() {
    bp::app::WebOptions options;
    options.Level = bp_query_int("level", 0);
    options.AutoPlay = bp_query_int("autoplay", 0) != 0;
    options.RenderScale = float(bp_query_number("render-scale", -1));
    // The frontend lives as long as the page: main returns, the animation frames go on.
    g_frontend = new bp::app::WebFrontend(options);
    if (!g_frontend->Start()) return 1;
    emscripten_request_animation_frame_loop(&OnAnimationFrame, nullptr);
    return 0;
}
