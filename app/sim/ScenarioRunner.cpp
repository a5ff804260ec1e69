#include "app/sim/ScenarioRunner.h"

#include "ads/Ads.h"
#include "app/sim/ScenarioCommands.h"
#include "app/sim/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/Resources.h"
#include "engine/store/SettingsStore.h"
#include "fileio/SmallFile.h"
#include "tools/CommandArgs.h"
#ifdef BLOCKPARK_HAS_SQLITE
#include "engine/store/SqliteSettingsStore.h"
#include "sdk/notifications/SqliteNotificationStore.h"
#endif
#include "game/board/LevelManager.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace bp::app {

using nlohmann::json;

// Kept out of the header, which only forward-declares it. The destructor of the unique_ptr that
// holds it needs the complete type, so ~ScenarioRunner has to stay in a source file that sees this
// definition.
struct LogTap {
    engine::LogCapture capture;
};

ScenarioRunner::ScenarioRunner(SimOptions options)
    : m_options(std::move(options)), m_log(std::make_unique<LogTap>()) {
    GameOptions game;
    // 60 fps gives a step of about 0.0167 s. A rate of 0 or less has no usable step, so 60 stands
    // in.
    game.FixedFrameStep = 1.0 / (m_options.Fps > 0 ? m_options.Fps : 60);
    if (const std::string& path = m_options.StorePath; !path.empty()) {
#ifdef BLOCKPARK_HAS_SQLITE
        std::error_code ec;
        // The error_code form does not throw: a path that does not exist yet simply is not a
        // directory and goes on to be opened.
        if (std::filesystem::is_directory(path, ec))
            throw std::runtime_error("--store names a directory: '" + path + "'");
        auto store = std::make_unique<engine::SqliteSettingsStore>(path);
        // A read-only store is accepted; only one that is neither persistent nor read-only ends
        // the start.
        if (!store->IsPersistent() && !store->IsReadOnly())
            throw std::runtime_error("cannot open the settings store '" + path + "'");
        game.Store = std::move(store);
        // NotificationsCommand derives its path with the same BesideSettings call, so it finds the
        // reminders a run leaves here. Changing one means changing both.
        game.Notifications = std::make_shared<sdk::SqliteNotificationStore>(
            sdk::SqliteNotificationStore::BesideSettings(path));
        // The event file, remote values and ad settings beside the store, as in play.
        game.DataDirectory = std::filesystem::absolute(path).parent_path().string();
#else
        throw std::runtime_error("--store needs the SQLite store, which this build lacks: '" + path + "'");
#endif
    }
    game.FromNotification = m_options.FromNotification;
    // The device's clock moves with the simulated frames, so waits count for wall-clock rules
    // (the interstitials' interval) as they would on a device; unless a test set it already.
    if (!engine::Clock::IsSimulated()) {
        engine::Clock::SetFixed(engine::Clock::Now(), true);
        // Lets the destructor bring back the system clock only if this runner replaced it; a clock
        // that was already simulated stays as it is.
        m_ownsClock = true;
    }
    // Built last: the options are moved away here, and code that runs while the game starts
    // already reads the simulated clock.
    m_owned = std::make_unique<GameApp>(std::move(game));
    m_app = m_owned.get();
    // The lambda holds `this`, so a runner must stay at its address. Its unique_ptr members and
    // declared destructor leave it neither copyable nor movable.
    m_frame = [this] { m_app->Frame(); };
}

// m_owned stays empty, so `app` must outlive the runner. `fps` only converts seconds to frames
// here and must match the step that `frame` really takes, or waits come out too long or too short.
ScenarioRunner::ScenarioRunner(GameApp& app, std::function<void()> frame, double fps)
    : m_app(&app), m_frame(std::move(frame)), m_log(std::make_unique<LogTap>()) {
    m_options.Fps = fps;
}

// The overrides are cleared for a borrowed game too. This body runs before the members are
// destroyed, so an owned game is torn down after the clock has been handed back.
ScenarioRunner::~ScenarioRunner() {
    engine::Resources::ClearOverrides();
    if (m_ownsClock) engine::Clock::UseSystem();
}

void ScenarioRunner::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame();
}

// A span beyond the cap plays no frames and its message is dropped; a caller that has to report it
// asks FramesOf first.
void ScenarioRunner::AdvanceSeconds(double seconds) {
    int frames = 0;
    std::string error;
    if (FramesOf(seconds, frames, error)) AdvanceFrames(frames);
}

// Rounds to the nearest frame: at 60 fps, 0.5 s is 30 frames, 0.01 s (0.6) is 1 and 0.005 s (0.3)
// is 0. The range is checked while the count is still a double, since casting one that does not
// fit an int is undefined. On failure `frames` is left untouched.
bool ScenarioRunner::FramesOf(double seconds, int& frames, std::string& error) const {
    const double count = std::round(seconds * m_options.Fps);
    if (!WithinFrameCap(count, error)) return false;
    frames = static_cast<int>(count);
    return true;
}

// Written as what is allowed, so NaN fails both comparisons and is refused along with negative
// counts. Exactly 1,000,000 passes.
bool ScenarioRunner::WithinFrameCap(double frames, std::string& error) {
    if (frames >= 0 && frames <= kMaxFramesPerCommand) return true;
    error = "a command advances at most " + std::to_string(kMaxFramesPerCommand) + " frames";
    return false;
}

bool ScenarioRunner::IsIdle() const {
    Stage* stage = GamePlay::CurrentStage();
    if (!stage) return true;
    if (stage->IsPushingItem()) return false;
    for (const PushableView* p : stage->Pushables)
        if (p->IsMoving) return false;
    engine::Scene& scene = const_cast<GameApp&>(*m_app).World().GetScene();
    // The ad services keep timers of their own (the banner keeper's retries, requests waiting on
    // a network): they do not keep the board busy.
    const engine::GameObject* ads = Ads::Instance() ? Ads::Instance()->GetGameObject() : nullptr;
    return !scene.HasPendingInvokesOutside(ads) && !scene.HasRoutinesOutside(ads);
}

// At 60 fps the limit is 1800 frames, the first one included. Reaching it ends the wait without an
// error, so a board that never settles cannot hang a script.
void ScenarioRunner::Idle() {
    int limit = static_cast<int>(std::ceil(30.0 * m_options.Fps));
    // At least one frame, so a tap's release has been delivered before the check.
    Frame();
    for (int i = 1; i < limit && !IsIdle(); ++i)
        Frame();
}

json ScenarioRunner::Dump() {
    DumpSource source{m_log->capture};
    return DumpState(source);
}

bool ScenarioRunner::LoadLayoutText(const std::string& text, const std::string& source, std::string& error) {
    try {
        ParseLevelData(text, source);
    } catch (const engine::AssetError& e) {
        error = e.what();
        return false;
    }
    // The reset loads the stored level, so that is the layout to replace.
    engine::Resources::OverrideText(LevelManager::LayoutPath(Game::User().LevelNum()), text);
    if (GamePlay* game = GamePlay::Instance()) game->Play();
    Frame(); // the old level's objects leave at the end of this frame
    return true;
}

bool ScenarioRunner::RunLine(const std::string& raw, int number, std::ostream& out, std::string& error) {
    std::vector<SimWord> words = SplitWords(raw);
    if (words.empty() || words[0].Text[0] == '#') return true;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what + ": " + raw;
        return false;
    };
    const std::string& name = words[0].Text;
    const auto& commands = ScenarioCommands();
    auto command = std::find_if(commands.begin(), commands.end(),
                                [&](const ScenarioCommand& c) { return name == c.Name; });
    if (command == commands.end()) return fail("unknown command '" + name + "'");
    SimArgs args;
    // The raw line goes along with the words because Rest and Text arguments keep the blanks that
    // splitting loses.
    if (!ParseSimArgs(*command, raw, words, args)) return fail(std::string("expected ") + command->Expected);
    std::string why;
    // An exception from a handler becomes an ordinary script error that names its line, instead of
    // ending the process.
    try {
        if (!command->Run(*this, args, out, why)) return fail(why);
    } catch (const std::exception& e) {
        // A restart whose game cannot start, a store that cannot be written, ...
        return fail(e.what());
    }
    return true;
}

int ScenarioRunner::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line, error;
    // The first frame starts the game (the controller loads the stored level on it).
    Frame();
    // Declared outside the loop so that a read failure below can still name the line it reached.
    int number = 1;
    for (; std::getline(script, line); ++number) {
        if (!RunLine(line, number, out, error)) {
            err << "blockpark sim: " << error << "\n";
            return 2;
        }
    }
    // getline stops the loop both at the end of the script and on a read error; only bad() tells a
    // broken stream from a finished one.
    if (script.bad()) {
        err << "blockpark sim: line " << number << ": cannot read the script further\n";
        return 2;
    }
    return 0;
}

int SimCommand(int argc, char** argv) {
    SimOptions options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--store" && i + 1 < argc) {
            options.StorePath = argv[++i];
            // An empty name would quietly play on memory alone: without --store is the way to ask for that.
            if (options.StorePath.empty()) {
                std::cerr << "blockpark sim: --store takes a file name, not an empty text\n";
                return 2;
            }
        } else if (arg == "--fps" && i + 1 < argc) {
            if (!tools::ReadWholeOption("sim", "--fps", argv[++i], 1, 1000, options.Fps)) return 2;
        } else if (arg == "--from-notification") {
            options.FromNotification = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: blockpark sim [SCRIPT|-] [--store FILE] [--fps N] [--from-notification]\n";
            return 0;
        } else if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) {
            scriptPath = arg;
        } else {
            std::cerr << "blockpark sim: unknown argument '" << arg << "'\n";
            return 2;
        }
    }
    std::istringstream file;
    const bool fromFile = !scriptPath.empty() && scriptPath != "-";
    if (fromFile) {
        fileio::SmallFile script = fileio::ReadSmallFile(scriptPath, ScenarioRunner::kMaxScriptBytes);
        if (!script.Read()) {
            std::cerr << "blockpark sim: the script '" << scriptPath << "' " << script.Problem << "\n";
            return 2;
        }
        file.str(std::move(script.Text));
    }
    engine::Log::SetEcho(false);
    std::unique_ptr<ScenarioRunner> runner;
    try {
        runner = std::make_unique<ScenarioRunner>(std::move(options));
    } catch (const engine::AssetError& e) {
        std::cerr << "blockpark sim: the game could not start: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "blockpark sim: " << e.what() << "\n";
        return 2;
    }
    return fromFile ? runner->Run(file, std::cout, std::cerr) : runner->Run(std::cin, std::cout, std::cerr);
}

int NotificationsCommand(int argc, char** argv, const std::string& defaultStore) {
    std::string store = defaultStore;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--store" && i + 1 < argc) {
            store = argv[++i];
            if (store.empty()) {
                std::cerr << "blockpark notifications: --store takes a file name, not an empty text\n";
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: blockpark notifications [--store FILE]\n";
            return 0;
        } else {
            std::cerr << "blockpark notifications: unknown argument '" << arg << "'\n";
            return 2;
        }
    }
    if (store.empty()) {
        std::cerr << "blockpark notifications: no data folder; name the settings store with --store FILE\n";
        return 2;
    }
#ifdef BLOCKPARK_HAS_SQLITE
    const std::string path = sdk::SqliteNotificationStore::BesideSettings(store);
    std::error_code ec;
    // Looking must not create the file.
    if (!std::filesystem::exists(path, ec)) {
        std::cout << "no reminder pending\n";
        return 0;
    }
    engine::Log::SetEcho(false);
    sdk::SqliteNotificationStore file(path);
    if (!file.IsPersistent()) {
        std::cerr << "blockpark notifications: cannot read " << file.Problem() << "\n";
        return 2;
    }
    std::vector<sdk::ScheduledNotification> pending = sdk::PendingIn(file, engine::Clock::Now());
    if (pending.empty()) std::cout << "no reminder pending\n";
    for (const sdk::ScheduledNotification& n : pending)
        std::cout << sdk::LocalTimeText(n.Content.FireTime) << "  " << n.Content.Title << "  "
                  << n.Content.Text << "\n";
    return 0;
#else
    std::cerr << "blockpark notifications: this build keeps no notification file\n";
    return 2;
#endif
}

} // namespace bp::app
