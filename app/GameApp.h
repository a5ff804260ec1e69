#pragma once
// The game as one object: a World with the game's assets registered and the first scene built.
// The desktop and web frontends, the scenario runner and the integration tests all start the
// game through it, so they run the same scene.

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "sdk/notifications/LocalNotifications.h"

#include <memory>
#include <string>
#include <vector>

namespace bp::app {

struct GameOptions {
    // Where the game keeps its settings; an in-memory store when empty.
    std::unique_ptr<engine::SettingsStore> Store;
    // The user's data directory: the analytics event file, remote values ("remote.json") and the
    // ad networks' settings ("ads.json") live there. Empty: none of them (memory only, defaults).
    std::string DataDirectory;
    // Seconds per frame for Frame() without a delta (headless runs).
    double FixedFrameStep = 1.0 / 60.0;
    // Where scheduled notifications are kept (beside the settings store); in memory when empty.
    // They outlive a Restart, as they would outlive the process.
    std::shared_ptr<sdk::NotificationStore> Notifications;
    // The first start counts as opened by a tap on the pending reminder.
    bool FromNotification = false;
    // The screen the game lays out for, in pixels.
    int ScreenWidth = 720;
    int ScreenHeight = 1280;
    // Work the first frame does not need (the pictures of screens not open yet, the car icons,
    // the sounds) is left for FinishStartStep, which the frontend calls after its first frame;
    // otherwise the game does it before its first frame.
    bool DeferStartWork = false;

    // A game of this screen size that starts at a level, on a fresh in-memory store: what the
    // pictures and the checks of the screen's layout look at.
    static GameOptions AtLevel(int level, int width = 720, int height = 1280);
};

class GameApp {
public:
    explicit GameApp(GameOptions options = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::World& World() { return *m_world; }
    void Frame() { m_world->Frame(); }
    void Frame(double realDelta) { m_world->Frame(realDelta); }

    // One piece of the start's work left for after the first frame; false when none was left.
    // A sound played before its piece came is made at once, so it plays whole all the same.
    bool FinishStartStep();

    // Ends the game as if the app were quit and starts it again on the same store.
    void Restart();
    // Takes the store back (the game is no longer usable afterwards).
    std::unique_ptr<engine::SettingsStore> ReleaseStore();

private:
    void Boot(std::unique_ptr<engine::SettingsStore> store);
    void Shutdown();
    void StartServices();

    double m_step;
    int m_width, m_height;
    bool m_deferStartWork;
    std::vector<engine::TemplateRef> m_popUpsToWarm; // their pictures still to be drawn
    std::vector<std::string> m_iconsToDraw;          // car icons, by path, not drawn yet
    std::string m_dataDirectory;
    std::unique_ptr<engine::SettingsStore> m_store; // outlives each World of a restart
    std::unique_ptr<engine::World> m_world;
    std::shared_ptr<sdk::NotificationStore> m_notifications;
    bool m_fromNotification = false; // for the first start only
    int m_focusListener = 0;
};

} // namespace bp::app
