#include "app/sim/ScenarioCommands.h"

#include "app/sim/AutoPlayer.h"
#include "app/sim/BoardTouch.h"
#include "app/sim/ScenarioRunner.h"
#include "app/sim/ScreenProbe.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/resources/Json.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"
#include "levelformat/LayoutFormat.h"
#include "platform/Focus.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ostream>

namespace bp::app {

namespace {

using Kind = SimParam::Kind;
using Type = engine::PointerEvent::Type;

const SimParam kInt{Kind::Int};
// The second value is the least integer accepted: kCount refuses -1 and kLevel refuses 0.
const SimParam kCount{Kind::Int, 0};
const SimParam kLevel{Kind::Int, 1};
// Serves for other non-negative numbers too, such as tap-screen's coordinates and the fill
// fraction of ads.
const SimParam kSeconds{Kind::Seconds};
const SimParam kWord{Kind::Word};
// Rest takes the remaining line without its trailing blanks, while Text takes it untouched and may
// be missing.
const SimParam kRest{Kind::Rest};
const SimParam kText{Kind::Text};

// Down (and up, for a tap) on the button cell (x, 1, z), then one frame.
bool Press(ScenarioRunner& runner, const SimArgs& a, bool release) {
    // Without the release the pointer stays down, so drag and up lines can follow.
    QueueCellTouch(a.Ints[0], a.Ints[1], release);
    runner.Frame();
    return true;
}

// A pointer down and up at a screen point, then one frame: through the UI event system, as a
// finger would.
void TapAt(ScenarioRunner& runner, engine::Vector2 p) {
    QueuePointer(Type::Down, p);
    QueuePointer(Type::Up, p);
    runner.Frame();
}

// Plays the stored level afresh; the old level's objects leave at the end of the frame.
void Replay(ScenarioRunner& runner) {
    if (GamePlay* game = GamePlay::Instance()) game->Play();
    runner.Frame();
}

// Plays `frames` frames by itself through every screen, saying on `out` what it does as it happens
// (a level begun, a purchase, a rewarded video) and, every ten seconds of play, flushing the store
// and printing what it holds: the lines a soak that kills the run at random reads.
void AutoPlay(ScenarioRunner& runner, int frames, uint32_t seed, double fps, std::ostream& out) {
    AutoPlayer player(AutoPlayer::Reach::WholeGame, seed);
    player.OnEvent = [&out](AutoPlayer::Event event, std::string_view detail) {
        static constexpr std::array kWords = {"level", "purchase", "purchase shown", "video",
                                              "video watched"};
        out << "autoplay: " << kWords[size_t(event)] << (detail.empty() ? "" : " ") << detail << std::endl;
    };
    const int flushEvery = std::max(1, int(std::lround(10 * fps)));
    for (int i = 1; i <= frames; ++i) {
        player.Frame(double(i) / fps);
        runner.Frame();
        if (i % flushEvery == 0 && engine::Settings::Flush())
            out << "flushed " << engine::DumpJson(runner.Dump()["store"]) << std::endl;
    }
    out << "autoplay: " << player.LevelsStarted() << " levels, " << player.Purchases() << " purchases, "
        << player.Taps() << " board taps" << std::endl;
}

const std::vector<ScenarioCommand> kCommands = {
    {"tap",
     "'tap X Z'",
     {kInt, kInt},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string&) { return Press(r, a, true); }},
    {"down",
     "'down X Z'",
     {kInt, kInt},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string&) { return Press(r, a, false); }},
    {"drag",
     "'drag X Z'",
     {kInt, kInt},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string&) {
         QueuePointer(Type::Move, ScreenPointOfCell(a.Ints[0], a.Ints[1]));
         r.Frame();
         return true;
     }},
    {"up",
     "'up'",
     {},
     [](ScenarioRunner& r, const SimArgs&, std::ostream&, std::string&) {
         QueuePointer(Type::Up, engine::Input::PointerPosition());
         r.Frame();
         return true;
     }},
    {"click",
     "'click NAME'",
     {kWord},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string&) {
         engine::Transform* target = FindShown(a.Words[0]);
         // A name that is not shown is only logged: the line counts as done, no frame runs and the
         // script goes on.
         if (!target) {
             engine::Log::Info("click: " + a.Words[0] + " is not shown");
             return true;
         }
         TapAt(r, CentreOf(target));
         return true;
     }},
    {"tap-screen",
     "'tap-screen X Y' with X and Y from 0 to 1",
     {kSeconds, kSeconds},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string& error) {
         double x = a.Seconds[0], y = a.Seconds[1];
         // ParseSeconds has already refused negative numbers, so only the upper bound is left to
         // check.
         if (x > 1 || y > 1) {
             error = "expected 'tap-screen X Y' with X and Y from 0 to 1";
             return false;
         }
         const engine::DeviceInfo& screen = engine::Device::Info();
         // Y is flipped, so 0 in the script maps to the full screen height. On a 1080 by 1920
         // screen, 'tap-screen 0.5 0.25' touches (540, 1440).
         TapAt(r, {float(x * screen.ScreenWidth), float((1 - y) * screen.ScreenHeight)});
         return true;
     }},
    {"focus",
     "'focus lost' or 'focus back'",
     {kWord},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string& error) {
         // Both words are checked first, because the call below would take anything other than
         // "back" as focus lost.
         if (a.Words[0] != "lost" && a.Words[0] != "back") {
             error = "expected 'focus lost' or 'focus back'";
             return false;
         }
         bp::platform::OnFocusChanged.Invoke(a.Words[0] == "back");
         r.Frame();
         return true;
     }},
    {"wait",
     "'wait SECONDS'",
     {kSeconds},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string& error) {
         int frames = 0;
         if (!r.FramesOf(a.Seconds[0], frames, error)) return false;
         r.AdvanceFrames(frames);
         return true;
     }},
    {"frames",
     "'frames N'",
     {kCount},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string& error) {
         // Checked before any frame runs, so a refused count leaves the game as it was.
         if (!ScenarioRunner::WithinFrameCap(a.Ints[0], error)) return false;
         r.AdvanceFrames(a.Ints[0]);
         return true;
     }},
    {"idle",
     "'idle'",
     {},
     [](ScenarioRunner& r, const SimArgs&, std::ostream&, std::string&) {
         r.Idle();
         return true;
     }},
    {"level",
     "'level N' with N >= 1",
     {kLevel},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string&) {
         // Must come before Replay, which starts whichever level is stored.
         Game::User().SetLevelNum(a.Ints[0]);
         Replay(r);
         return true;
     }},
    {"layout",
     "'layout FILE'",
     {kRest},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string& error) {
         // The parameter is Rest rather than Word, so a path may contain blanks.
         const std::string& path = a.Words[0];
         std::string text;
         try {
             text = levelformat::ReadLayoutText(path);
         } catch (const levelformat::LayoutError& e) {
             error = std::string("cannot read layout file: ") + e.what();
             return false;
         }
         return r.LoadLayoutText(text, path, error);
     }},
    {"store-int",
     "'store-int KEY N'",
     {kWord, kInt},
     [](ScenarioRunner&, const SimArgs& a, std::ostream&, std::string&) {
         engine::Settings::SetInt(a.Words[0], a.Ints[0]);
         return true;
     }},
    {"store-str",
     "'store-str KEY TEXT'",
     {kWord, kText},
     [](ScenarioRunner&, const SimArgs& a, std::ostream&, std::string&) {
         // With no TEXT on the line, Words[1] is empty and an empty string is stored.
         engine::Settings::SetString(a.Words[0], a.Words[1]);
         return true;
     }},
    {"flush",
     "'flush'",
     {},
     [](ScenarioRunner&, const SimArgs&, std::ostream& out, std::string& error) {
         if (!engine::Settings::Flush()) {
             error = "the settings store could not write every change";
             return false;
         }
         out << "flushed\n";
         // Flushed at once, so a program reading the output sees the confirmation before the
         // script goes on.
         out.flush();
         return true;
     }},
    {"restart",
     "'restart'",
     {},
     [](ScenarioRunner& r, const SimArgs&, std::ostream&, std::string&) {
         r.App().Restart();
         return true;
     }},
    {"remote",
     "'remote KEY VALUE'",
     {kWord, kText},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string&) {
         sdk::AnalyticsSdk::DeliverRemoteValues({{a.Words[0], a.Words[1]}});
         r.App().Frame();
         return true;
     }},
    {"ads",
     "'ads fill NETWORK F' (F from 0 to 1) or 'ads load NETWORK SECONDS', NETWORK admob, fbad, uad or all",
     {kWord, kWord, kSeconds},
     [](ScenarioRunner&, const SimArgs& a, std::ostream&, std::string& error) {
         const std::string &what = a.Words[0], &network = a.Words[1];
         const double value = a.Seconds[0];
         // The whole line is checked before the first setting, so a bad one changes no network.
         // The limit of 1 applies to fill alone, as load takes seconds.
         if ((what != "fill" && what != "load") || (network != "all" && !sdk::HouseAds::IsNetwork(network)) ||
             (what == "fill" && value > 1)) {
             error = "expected 'ads fill NETWORK F' (F from 0 to 1) or 'ads load NETWORK SECONDS', NETWORK "
                     "admob, "
                     "fbad, uad or all";
             return false;
         }
         for (const char* n : sdk::kNetworks) {
             if (network != "all" && network != n) continue;
             if (what == "fill")
                 sdk::HouseAds::SetFill(n, value);
             else
                 sdk::HouseAds::SetLoadTime(n, value);
         }
         return true;
     }},
    {"ad",
     "'ad close'",
     {kWord},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream&, std::string& error) {
         if (a.Words[0] != "close") {
             error = "expected 'ad close'";
             return false;
         }
         // Having nothing to close is logged rather than treated as an error, and the frame runs
         // either way.
         if (!sdk::HouseAds::Close()) engine::Log::Info("ad close: no ad that can be closed is shown");
         r.App().Frame();
         return true;
     }},
    {"autoplay",
     "'autoplay SECONDS SEED'",
     {kSeconds, kCount},
     [](ScenarioRunner& r, const SimArgs& a, std::ostream& out, std::string& error) {
         int frames = 0;
         if (!r.FramesOf(a.Seconds[0], frames, error)) return false;
         AutoPlay(r, frames, uint32_t(a.Ints[0]), r.Fps(), out);
         return true;
     }},
    {"dump",
     "'dump'",
     {},
     [](ScenarioRunner& r, const SimArgs&, std::ostream& out, std::string&) {
         out << engine::DumpJson(r.Dump()) << "\n";
         out.flush();
         return true;
     }},
};

} // namespace

// The table is built during static initialisation: the reference lasts for the whole run, but
// another file's static initialisers must not rely on it.
const std::vector<ScenarioCommand>& ScenarioCommands() {
    return kCommands;
}

// Keeps each word's offset so that Rest and Text can be cut from the original line with their
// inner blanks. 'tap 3  4' gives starts 0, 4 and 7.
std::vector<SimWord> SplitWords(const std::string& line) {
    std::vector<SimWord> words;
    // The cast matters for bytes above 127: isspace is undefined for a negative char.
    auto blank = [&](size_t i) { return std::isspace(static_cast<unsigned char>(line[i])) != 0; };
    for (size_t i = 0; i < line.size();) {
        if (blank(i)) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < line.size() && !blank(i))
            ++i;
        words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

// Consumes the words from left to right, and needs at least the command's name in words. Values
// are appended to args, so pass an empty one and ignore it after false, when it may be half
// filled. Rest and Text end the parse and so must be the last parameter.
bool ParseSimArgs(const ScenarioCommand& command, const std::string& line, const std::vector<SimWord>& words,
                  SimArgs& args) {
    size_t next = 1; // words[0] is the command's name
    for (const SimParam& p : command.Params) {
        // Handled before the missing-word check, so an absent text is accepted. In 'store-str K  a
        // b', K starts at 10, the text at 12, and the second blank is kept.
        if (p.Type == Kind::Text) {
            // The text starts one blank after the previous word and is kept as typed.
            size_t from = words[next - 1].Start + words[next - 1].Text.size() + 1;
            args.Words.push_back(from < line.size() ? line.substr(from) : std::string());
            return true;
        }
        if (next >= words.size()) return false;
        const std::string& w = words[next].Text;
        switch (p.Type) {
        case Kind::Int: {
            int v = 0;
            if (!ParseInt(w, v) || v < p.Min) return false;
            args.Ints.push_back(v);
            break;
        }
        case Kind::Seconds: {
            double v = 0;
            if (!ParseSeconds(w, v)) return false;
            args.Seconds.push_back(v);
            break;
        }
        case Kind::Word:
            args.Words.push_back(w);
            break;
        case Kind::Rest: {
            std::string rest = line.substr(words[next].Start);
            // The text starts at a word, so trimming cannot empty it.
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
                rest.pop_back();
            args.Words.push_back(rest);
            return true;
        }
        case Kind::Text:
            break;
        }
        ++next;
    }
    // Leftover words are refused: 'tap 1 2 3' ends with next at 3 against 4 words.
    return next == words.size();
}

// Accepts a whole word as a 32-bit integer; out is written only on success.
bool ParseInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        // stol stops at the first character that does not fit, so '12x' uses 2 of 3 characters and
        // is refused. The range check matters where long is wider than int.
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Unlike ParseInt, this writes out before the checks, so the value must be ignored when the result
// is false.
bool ParseSeconds(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // stod also reads words such as "inf" and "nan", which isfinite turns away.
        return used == s.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}

} // namespace bp::app
