#include "app/sim/ScenarioRunner.h"

#include "analytics/GAWrapper.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/Resources.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Label.h"
#include "framework/audio/AudioManager.h"
#include "framework/haptics/Vibrator.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/ConveyorBeltView.h"
#include "game/board/LevelManager.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"
#include "game/ui/UIManager.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace bp::app {

using nlohmann::json;

struct LogTap {
    engine::LogCapture capture;
};

namespace {

json Grid(const Vector3Int& v) {
    return json::array({v.x, v.y, v.z});
}
json Vec(const engine::Vector3& v) {
    auto round = [](float f) { return std::round(f * 1000.0) / 1000.0; };
    return json::array({round(v.x), round(v.y), round(v.z)});
}

std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool ParseInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}

std::vector<Vector3Int> CellsOf(const ButtonPusherView& button) {
    std::vector<Vector3Int> cells;
    const Vector3Int p = button.Data->Position;
    for (const Vector3Int& c : {p, p + Stage::East, p + Stage::North})
        if (button.ContainPos(c)) cells.push_back(c);
    return cells;
}

} // namespace

ScenarioRunner::ScenarioRunner(SimOptions options)
    : m_options(std::move(options)), m_log(std::make_unique<LogTap>()) {
    GameOptions game;
    game.FixedFrameStep = 1.0 / (m_options.Fps > 0 ? m_options.Fps : 60);
    if (!m_options.StorePath.empty()) game.Store = engine::OpenSqliteSettingsStore(m_options.StorePath);
    m_app = std::make_unique<GameApp>(std::move(game));
}

ScenarioRunner::~ScenarioRunner() {
    engine::Resources::ClearOverrides();
}

engine::Vector2 ScenarioRunner::ScreenPointOf(int x, int z) const {
    GamePlay* game = GamePlay::Instance();
    if (!game || !game->GameCamera) return {};
    engine::Vector3 p = game->GameCamera->WorldToScreenPoint({float(x), 1.f, float(z)});
    return {p.x, p.y};
}

void ScenarioRunner::Pointer(int kind, engine::Vector2 position) {
    engine::Input::Push(engine::PointerEvent{static_cast<engine::PointerEvent::Type>(kind), position, 0});
}

void ScenarioRunner::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        m_app->Frame();
}

void ScenarioRunner::AdvanceSeconds(double seconds) {
    AdvanceFrames(static_cast<int>(std::llround(seconds * m_options.Fps)));
}

bool ScenarioRunner::IsIdle() const {
    Stage* stage = GamePlay::CurrentStage();
    if (!stage) return true;
    if (stage->IsPushingItem()) return false;
    for (const PushableView* p : stage->Pushables)
        if (p->IsMoving) return false;
    engine::Scene& scene = const_cast<GameApp&>(*m_app).World().GetScene();
    return !scene.HasPendingInvokes() && !scene.HasRoutines();
}

void ScenarioRunner::Idle() {
    int limit = static_cast<int>(std::ceil(30.0 * m_options.Fps));
    // At least one frame, so a tap's release has been delivered before the check.
    m_app->Frame();
    for (int i = 1; i < limit && !IsIdle(); ++i)
        m_app->Frame();
}

json ScenarioRunner::Dump() {
    json d = json::object();
    GamePlay* game = GamePlay::Instance();
    Stage* stage = GamePlay::CurrentStage();
    d["frame"] = engine::Time::FrameCount();
    d["time"] = std::round(engine::Time::GameTime() * 1e4) / 1e4;
    d["state"] = game ? GameStateName(game->GameState) : "none";
    d["level"] = game ? game->CurrentLevel() : 0;
    d["stored_level"] = Game::User().LevelNum();
    d["ready"] = game && game->IsStageReady();
    d["pushing"] = stage && stage->IsPushingItem();
    d["camera"] = game && game->GameCamera ? Vec(game->GameCamera->GetTransform()->Position()) : json();
    UIManager* ui = UIManager::Instance();
    d["result"] = ui ? ui->ResultShown() : "";
    json blocks = json::array(), holes = json::array(), buttons = json::array(), belts = json::array();
    if (stage) {
        for (const PushableView* p : stage->Pushables)
            blocks.push_back({{"pos", Grid(p->Pos)},
                              {"world", Vec(p->GetTransform()->Position())},
                              {"moving", p->IsMoving}});
        for (const ConsumerView* c : stage->Consumers)
            holes.push_back({{"pos", Grid(c->Pos)},
                             {"amount", c->Amount},
                             {"count", c->blockCount},
                             {"full", c->Full()}});
        for (const ButtonPusherView* b : stage->Buttons) {
            json cells = json::array();
            for (const Vector3Int& c : CellsOf(*b))
                cells.push_back(Grid(c));
            buttons.push_back({{"pos", Grid(b->Data->Position)},
                               {"cells", cells},
                               {"waiting", b->m_preSpawnPushables.size()},
                               {"counter", b->AmountDisplay ? b->AmountDisplay->Text() : ""}});
        }
        for (const ConveyorBeltView* b : stage->Belts)
            belts.push_back(
                {{"pos", Grid(b->Data->Position)}, {"direction", DirectionName(b->Data->Direction)}});
    }
    d["blocks"] = blocks;
    d["holes"] = holes;
    d["buttons"] = buttons;
    d["belts"] = belts;
    json store = json::object();
    for (const auto& e : engine::Settings::Store().Entries()) {
        if (const int32_t* i = std::get_if<int32_t>(&e.Value))
            store[e.Key] = *i;
        else
            store[e.Key] = std::get<std::string>(e.Value);
    }
    d["store"] = store;
    json sounds = json::array();
    if (AudioManager* audio = AudioManager::Instance())
        for (const auto& s : audio->TakePlayed())
            sounds.push_back(s.Clip);
    d["sounds"] = sounds;
    d["haptics"] = {{"light", Vibrator::LightCount()}, {"medium", Vibrator::MediumCount()}};
    json events = json::array();
    if (GAWrapper* ga = GAWrapper::Instance())
        for (const auto& e : ga->TakeEvents())
            events.push_back(e);
    d["analytics"] = events;
    json log = json::array();
    for (const engine::LogLine& line : m_log->capture.Lines())
        log.push_back(std::string(engine::LogLevelName(line.Level)) + ": " + line.Text);
    m_log->capture.Clear();
    d["log"] = log;
    return d;
}

bool ScenarioRunner::LoadLayoutText(const std::string& text, const std::string& source, std::string& error) {
    try {
        LevelData::Parse(text, source);
    } catch (const engine::AssetError& e) {
        error = e.what();
        return false;
    }
    // The reset loads the stored level, so that is the layout to replace.
    engine::Resources::OverrideText(LevelManager::LayoutPath(Game::User().LevelNum()), text);
    if (GamePlay* game = GamePlay::Instance()) game->Play();
    m_app->Frame(); // the old level's objects leave at the end of this frame
    return true;
}

bool ScenarioRunner::RunLine(const std::string& raw, int number, std::ostream& out, std::string& error) {
    std::vector<std::string> w = Split(raw);
    if (w.empty() || w[0][0] == '#') return true;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what + ": " + raw;
        return false;
    };
    const std::string& cmd = w[0];
    int a = 0, b = 0;
    double s = 0;
    if (cmd == "tap" || cmd == "down" || cmd == "drag") {
        if (w.size() != 3 || !ParseInt(w[1], a) || !ParseInt(w[2], b))
            return fail("expected '" + cmd + " X Z'");
        engine::Vector2 p = ScreenPointOf(a, b);
        if (cmd == "drag") {
            Pointer(static_cast<int>(engine::PointerEvent::Type::Move), p);
        } else {
            Pointer(static_cast<int>(engine::PointerEvent::Type::Down), p);
            if (cmd == "tap") Pointer(static_cast<int>(engine::PointerEvent::Type::Up), p);
        }
        m_app->Frame();
    } else if (cmd == "up") {
        if (w.size() != 1) return fail("expected 'up'");
        Pointer(static_cast<int>(engine::PointerEvent::Type::Up), engine::Input::PointerPosition());
        m_app->Frame();
    } else if (cmd == "wait") {
        if (w.size() != 2 || !ParseDouble(w[1], s)) return fail("expected 'wait SECONDS'");
        AdvanceSeconds(s);
    } else if (cmd == "frames") {
        if (w.size() != 2 || !ParseInt(w[1], a) || a < 0) return fail("expected 'frames N'");
        AdvanceFrames(a);
    } else if (cmd == "idle") {
        if (w.size() != 1) return fail("expected 'idle'");
        Idle();
    } else if (cmd == "level") {
        if (w.size() != 2 || !ParseInt(w[1], a) || a < 1) return fail("expected 'level N' with N >= 1");
        Game::User().SetLevelNum(a);
        if (GamePlay* game = GamePlay::Instance()) game->Play();
        m_app->Frame(); // the old level's objects leave at the end of this frame
    } else if (cmd == "layout") {
        if (w.size() < 2) return fail("expected 'layout FILE'");
        std::string path = raw.substr(raw.find(w[1]));
        while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back())))
            path.pop_back();
        std::ifstream file(path, std::ios::binary);
        if (!file) return fail("cannot read layout file '" + path + "'");
        std::stringstream text;
        text << file.rdbuf();
        std::string why;
        if (!LoadLayoutText(text.str(), path, why)) return fail(why);
    } else if (cmd == "store-int") {
        if (w.size() != 3 || !ParseInt(w[2], a)) return fail("expected 'store-int KEY N'");
        engine::Settings::SetInt(w[1], a);
    } else if (cmd == "store-str") {
        if (w.size() < 2) return fail("expected 'store-str KEY TEXT'");
        size_t keyEnd = raw.find(w[1]) + w[1].size();
        std::string text = keyEnd < raw.size() ? raw.substr(keyEnd + 1) : std::string();
        engine::Settings::SetString(w[1], text);
    } else if (cmd == "restart") {
        if (w.size() != 1) return fail("expected 'restart'");
        m_app->Restart();
    } else if (cmd == "dump") {
        if (w.size() != 1) return fail("expected 'dump'");
        out << Dump().dump() << "\n";
        out.flush();
    } else {
        return fail("unknown command '" + cmd + "'");
    }
    return true;
}

int ScenarioRunner::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line, error;
    // The first frame starts the game (the controller loads the stored level on it).
    m_app->Frame();
    for (int number = 1; std::getline(script, line); ++number) {
        if (!RunLine(line, number, out, error)) {
            err << "blockpark sim: " << error << "\n";
            return 2;
        }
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
        } else if (arg == "--fps" && i + 1 < argc) {
            double fps = 0;
            if (!ParseDouble(argv[++i], fps) || fps < 1 || fps > 1000) {
                std::cerr << "blockpark sim: --fps takes a number from 1 to 1000\n";
                return 2;
            }
            options.Fps = fps;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: blockpark sim [SCRIPT|-] [--store FILE] [--fps N]\n";
            return 0;
        } else if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) {
            scriptPath = arg;
        } else {
            std::cerr << "blockpark sim: unknown argument '" << arg << "'\n";
            return 2;
        }
    }
    engine::Log::SetEcho(false);
    ScenarioRunner runner(std::move(options));
    if (scriptPath.empty() || scriptPath == "-") return runner.Run(std::cin, std::cout, std::cerr);
    std::ifstream file(scriptPath);
    if (!file) {
        std::cerr << "blockpark sim: cannot read script '" << scriptPath << "'\n";
        return 2;
    }
    return runner.Run(file, std::cout, std::cerr);
}

} // namespace bp::app
