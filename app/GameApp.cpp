#include "app/GameApp.h"

#include "app/art/WaitingPictures.h"
#include "app/audio/GameSounds.h"
#include "app/hint/ToolsHintSolver.h"
#include "app/scene/FirstScene.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "game/flow/GamePlay.h"
#include "game/progress/AttrName.h"
#include "game/progress/Game.h"
#include "game/ui/UIManager.h"
#include "platform/Focus.h"
#include "sdk/SdkSystem.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/analytics/EventFile.h"

#include <filesystem>

namespace bp::app {

GameOptions GameOptions::AtLevel(int level, int width, int height) {
    GameOptions options;
    options.Store = engine::MakeMemorySettingsStore();
    options.Store->SetInt(AttrName::LevelNum, level);
    options.ScreenWidth = width;
    options.ScreenHeight = height;
    return options;
}

namespace {
// Remote values arrive this long after start, as a fetch from the service would.
constexpr double kRemoteValuesDelay = 0.5;
} // namespace

namespace {
// Lets each World of a restart use the one store the app keeps.
class BorrowedStore : public engine::SettingsStore {
public:
    explicit BorrowedStore(engine::SettingsStore& store) : m_store(store) {}
    bool HasKey(std::string_view key) const override { return m_store.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t d) const override { return m_store.GetInt(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return m_store.GetString(key, d);
    }
    void SetInt(std::string_view key, int32_t v) override { m_store.SetInt(key, v); }
    void SetString(std::string_view key, std::string_view v) override { m_store.SetString(key, v); }
    void DeleteKey(std::string_view key) override { m_store.DeleteKey(key); }
    void DeleteAll() override { m_store.DeleteAll(); }
    std::vector<Entry> Entries() const override { return m_store.Entries(); }
    bool Flush() override { return m_store.Flush(); }
    void BeginGroup() override { m_store.BeginGroup(); }
    void EndGroup() override { m_store.EndGroup(); }

private:
    engine::SettingsStore& m_store;
};
// Losing focus in play (the window hidden or left, the tab in the background) pauses the game
// while the level is played or its end routine runs; a result screen already waits by itself.
// A game out of focus is what a phone's system ends without warning: what is stored is in its
// file before the game pauses.
void OnFocusChange(bool focused) {
    if (focused) return;
    if (!engine::Settings::Flush()) engine::Log::Warning("settings: some changes could not be written yet");
    GamePlay* game = GamePlay::Instance();
    UIManager* ui = UIManager::Instance();
    if (!game || !ui) return;
    bool routineRuns = game->GameState == GameState::Result && ui->ResultShown()[0] == 0;
    if (game->GameState == GameState::Gaming || routineRuns) ui->ShowPausedScreen();
}
} // namespace

GameApp::GameApp(GameOptions options)
    : m_step(options.FixedFrameStep), m_width(options.ScreenWidth), m_height(options.ScreenHeight),
      m_deferStartWork(options.DeferStartWork), m_dataDirectory(std::move(options.DataDirectory)),
      m_notifications(options.Notifications ? std::move(options.Notifications)
                                            : sdk::MakeMemoryNotificationStore()),
      m_fromNotification(options.FromNotification) {
    Boot(options.Store ? std::move(options.Store) : engine::MakeMemorySettingsStore());
}

GameApp::~GameApp() {
    Shutdown();
}

void GameApp::Boot(std::unique_ptr<engine::SettingsStore> store) {
    if (store) m_store = std::move(store);
    engine::Device::ResetVibrations();
    StartServices();
    sdk::LocalNotifications::Reset(m_notifications);
    if (m_fromNotification) sdk::LocalNotifications::OpenFromNotification();
    m_fromNotification = false;
    engine::DeviceInfo info = engine::Device::Info();
    info.ScreenWidth = m_width;
    info.ScreenHeight = m_height;
    engine::Device::SetInfo(info);
    RegisterSounds();
    HintProvider::SetSolver(std::make_shared<ToolsHintSolver>());
    engine::WorldOptions options;
    options.FixedFrameStep = m_step;
    options.Store = std::make_unique<BorrowedStore>(*m_store);
    m_world = std::make_unique<engine::World>(std::move(options));
    m_world->AddSystem<sdk::SdkSystem>();
    SceneHandles scene = BuildFirstScene(m_world->GetScene());
    m_popUpsToWarm = scene.Screens.PopUps();
    m_iconsToDraw = scene.CarIcons;
    m_focusListener = platform::OnFocusChanged.AddListener(OnFocusChange);
    if (!m_deferStartWork)
        while (FinishStartStep())
            continue;
}

bool GameApp::FinishStartStep() {
    if (!m_popUpsToWarm.empty()) {
        WarmScreenTemplate(m_world->GetScene(), m_popUpsToWarm.front());
        m_popUpsToWarm.erase(m_popUpsToWarm.begin());
        return true;
    }
    if (!m_iconsToDraw.empty()) {
        engine::Resources::Load<engine::Sprite>(m_iconsToDraw.front());
        m_iconsToDraw.erase(m_iconsToDraw.begin());
        return true;
    }
    if (DrawNextWaitingPicture(m_world->GetScene())) return true;
    return MakeNextSound();
}

void GameApp::StartServices() {
    sdk::ResetAll();
    if (m_dataDirectory.empty()) return;
    const std::filesystem::path dir(m_dataDirectory);
    sdk::HouseAds::LoadSettingsFile((dir / "ads.json").string());
    sdk::AnalyticsSdk::LoadRemoteFile((dir / "remote.json").string(), kRemoteValuesDelay);
    std::string why;
    if (auto events = sdk::EventFile::Open((dir / "events.db").string(), why))
        sdk::AnalyticsSdk::SetEventSink(events);
    else
        engine::Log::Warning("Analytics events are kept for this session only: " + why);
}

void GameApp::Shutdown() {
    if (m_focusListener) platform::OnFocusChanged.RemoveListener(m_focusListener);
    m_focusListener = 0;
    m_world.reset();
    Game::Reset();
}

void GameApp::Restart() {
    Shutdown();
    Boot(nullptr);
}

std::unique_ptr<engine::SettingsStore> GameApp::ReleaseStore() {
    Shutdown();
    return std::move(m_store);
}

} // namespace bp::app
