#include "app/sim/StateDump.h"

#include "ads/AdsReport.h"
#include "analytics/GAWrapper.h"
#include "app/sim/ScreenProbe.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Label.h"
#include "framework/audio/AudioManager.h"
#include "framework/haptics/Vibrator.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/ConveyorBeltView.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/flow/Guide.h"
#include "game/progress/Game.h"
#include "game/ui/CoinReward.h"
#include "game/ui/GameScreen.h"
#include "game/ui/ParkingScreen.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/SkinReward.h"
#include "game/ui/UIManager.h"
#include "sdk/notifications/LocalNotifications.h"

#include <cmath>

namespace bp::app {

using nlohmann::json;

namespace {

json Grid(const Vector3Int& v) {
    return json::array({v.x, v.y, v.z});
}
// Rounds to three decimals, so 1.23456 becomes 1.235. The arithmetic is done in double, because a
// float quotient widened for JSON would print stray digits again.
json Vec(const engine::Vector3& v) {
    auto round = [](float f) { return std::round(f * 1000.0) / 1000.0; };
    return json::array({round(v.x), round(v.y), round(v.z)});
}

std::vector<Vector3Int> CellsOf(const ButtonPusherView& button) {
    std::vector<Vector3Int> cells;
    const Vector3Int p = bp::Grid(button.Data->Position);
    for (const Vector3Int& c : {p, p + Stage::East, p + Stage::North})
        if (button.ContainPos(c)) cells.push_back(c);
    return cells;
}

// One JSON entry for each of the board's pieces of a kind; empty without a board.
template <class Piece, class Entry> json EachOnStage(std::vector<Piece*> Stage::*pieces, Entry entry) {
    // Made an array at once, so that no board gives [] rather than null. The pointer to member
    // picks which of the stage's lists is read, and `entry` shapes one piece.
    json list = json::array();
    if (Stage* stage = GamePlay::CurrentStage())
        for (const Piece* p : stage->*pieces)
            list.push_back(entry(*p));
    return list;
}

// May be null, so rows test the result before they use it.
GamePlay* Controller() {
    return GamePlay::Instance();
}

const std::vector<DumpMember> kMembers = {
    {"frame", [](DumpSource&) -> json { return engine::Time::FrameCount(); }},
    {"time", [](DumpSource&) -> json { return std::round(engine::Time::GameTime() * 1e4) / 1e4; }},
    {"state",
     [](DumpSource&) -> json { return Controller() ? GameStateName(Controller()->GameState) : "none"; }},
    {"level", [](DumpSource&) -> json { return Controller() ? Controller()->CurrentLevel() : 0; }},
    {"stored_level", [](DumpSource&) -> json { return Game::User().LevelNum(); }},
    {"ready", [](DumpSource&) -> json { return Controller() && Controller()->IsStageReady(); }},
    {"pushing",
     [](DumpSource&) -> json {
         Stage* stage = GamePlay::CurrentStage();
         return stage && stage->IsPushingItem();
     }},
    {"camera",
     [](DumpSource&) -> json {
         GamePlay* game = Controller();
         return game && game->GameCamera ? Vec(game->GameCamera->GetTransform()->Position()) : json();
     }},
    {"result",
     [](DumpSource&) -> json {
         UIManager* ui = UIManager::Instance();
         return ui ? ui->ResultShown() : "";
     }},
    {"screens", [](DumpSource&) -> json { return ShownScreens(); }},
    {"ui", [](DumpSource&) -> json { return ReachableNames(); }},
    {"texts", [](DumpSource&) -> json { return ShownTexts(); }},
    {"time_scale", [](DumpSource&) -> json { return engine::Time::TimeScale(); }},
    {"time_held_by", [](DumpSource&) -> json { return engine::Time::Holders(); }},
    {"best_score", [](DumpSource&) -> json { return Game::User().BestScore.Value(); }},
    {"is_new_record", [](DumpSource&) -> json { return Controller() && Controller()->IsNewRecord; }},
    {"reset_count", [](DumpSource&) -> json { return Controller() ? Controller()->ResetCount : 0; }},
    {"undo", [](DumpSource&) -> json { return Controller() ? Controller()->UndoCount() : 0; }},
    {"guide",
     [](DumpSource&) -> json {
         UIManager* ui = UIManager::Instance();
         Guide* guide = ui && ui->GameScreen ? ui->GameScreen->Guide.Get() : nullptr;
         bool shown = guide && guide->GetGameObject()->ActiveInHierarchy();
         json target = shown && !guide->Pending().empty() ? Grid(guide->Pending().front()) : json();
         return {{"shown", shown}, {"target", target}};
     }},
    {"blocks",
     [](DumpSource&) {
         return EachOnStage(&Stage::Pushables, [](const PushableView& p) -> json {
             return {
                 {"pos", Grid(p.Pos)}, {"world", Vec(p.GetTransform()->Position())}, {"moving", p.IsMoving}};
         });
     }},
    {"holes",
     [](DumpSource&) {
         return EachOnStage(&Stage::Consumers, [](const ConsumerView& c) -> json {
             return {{"pos", Grid(c.Pos)}, {"amount", c.Amount}, {"count", c.blockCount}, {"full", c.Full()}};
         });
     }},
    {"buttons",
     [](DumpSource&) {
         return EachOnStage(&Stage::Buttons, [](const ButtonPusherView& b) -> json {
             json cells = json::array(), ways = json::array();
             for (const Vector3Int& c : CellsOf(b))
                 cells.push_back(Grid(c));
             for (const PushableView* waiting : b.m_preSpawnPushables)
                 ways.push_back(static_cast<int>(waiting->Direction));
             return {{"pos", Grid(bp::Grid(b.Data->Position))},
                     {"cells", cells},
                     {"waiting", b.m_preSpawnPushables.size()},
                     {"waiting_ways", ways},
                     {"counter", b.AmountDisplay ? b.AmountDisplay->Text() : ""}};
         });
     }},
    {"belts",
     [](DumpSource&) {
         return EachOnStage(&Stage::Belts, [](const ConveyorBeltView& b) -> json {
             return {{"pos", Grid(bp::Grid(b.Data->Position))},
                     {"direction", DirectionName(static_cast<Direction>(b.Data->Direction))}};
         });
     }},
    {"store",
     [](DumpSource&) {
         json store = json::object();
         for (const auto& e : engine::Settings::Store().Entries()) {
             if (const int32_t* i = std::get_if<int32_t>(&e.Value))
                 store[e.Key] = *i;
             else
                 store[e.Key] = std::get<std::string>(e.Value);
         }
         return store;
     }},
    {"sounds",
     [](DumpSource&) {
         json sounds = json::array();
         if (AudioManager* audio = AudioManager::Instance())
             for (const auto& s : audio->TakePlayed())
                 sounds.push_back(s.Clip);
         return sounds;
     }},
    {"haptics",
     [](DumpSource&) -> json {
         // What the game asked of the facade, and what reached the platform's vibrator.
         return {{"light", Vibrator::LightCount()},
                 {"medium", Vibrator::MediumCount()},
                 {"platform", engine::Device::VibrationCount()}};
     }},
    {"notifications",
     [](DumpSource&) {
         // The reminders still to come, at their local date and time.
         json pending = json::array();
         for (const sdk::ScheduledNotification& n : sdk::LocalNotifications::Pending(engine::Clock::Now()))
             pending.push_back({{"fire", sdk::LocalTimeText(n.Content.FireTime)},
                                {"channel", n.ChannelId},
                                {"title", n.Content.Title},
                                {"text", n.Content.Text}});
         return pending;
     }},
    {"coins", [](DumpSource&) -> json { return Game::User().Coins.Value(); }},
    {"skins",
     [](DumpSource&) -> json {
         json unlocked = json::array();
         for (const auto& row : Game::SkinManager().SkinList)
             if (row->IsUnlock) unlocked.push_back(row->SkinId);
         return {{"unlocked", unlocked}, {"current", Game::SkinManager().CurrentSkinId.Value()}};
     }},
    {"shop",
     [](DumpSource&) -> json {
         ShopScreen* shop = ShopScreen::Instance();
         const bool open = shop && shop->GetGameObject()->ActiveInHierarchy();
         return {{"open", open},
                 {"page", shop ? shop->CurrentPage() : 0},
                 {"roulette", shop && shop->IsRouletteRunning()}};
     }},
    {"reward",
     [](DumpSource&) -> json {
         if (SkinReward::Instance()) return "SkinReward";
         if (CoinReward::Instance()) return "CoinReward";
         if (ParkingScreen::Instance()) return "ParkingScreen";
         return nullptr;
     }},
    {"analytics",
     [](DumpSource&) {
         json events = json::array();
         if (GAWrapper* ga = GAWrapper::Instance())
             for (const auto& e : ga->TakeEvents())
                 events.push_back(e);
         return events;
     }},
    {"ads", [](DumpSource&) { return AdsReport(); }},
    {"events",
     [](DumpSource&) {
         json events = json::array();
         if (GAWrapper* ga = GAWrapper::Instance())
             for (const sdk::AnalyticsEvent& e : ga->TakeEventRecords()) {
                 json entry = {{"kind", e.Kind}, {"texts", e.Texts}};
                 if (e.Kind == "resource") entry["value"] = e.Value;
                 events.push_back(entry);
             }
         return events;
     }},
    {"log",
     [](DumpSource& source) {
         json log = json::array();
         for (const engine::LogLine& line : source.Log.Lines())
             log.push_back(std::string(engine::LogLevelName(line.Level)) + ": " + line.Text);
         source.Log.Clear();
         return log;
     }},
};

} // namespace

// Refers to a table filled during static initialisation, so code that runs before main in another
// source file must not rely on it being ready.
const std::vector<DumpMember>& DumpMembers() {
    return kMembers;
}

// Starts from an empty object and asks each row once. An exception from a row is not caught here,
// so the caller gets either a complete dump or none.
json DumpState(DumpSource& source) {
    json d = json::object();
    for (const DumpMember& m : kMembers)
        d[m.Key] = m.Read(source);
    return d;
}

} // namespace bp::app
