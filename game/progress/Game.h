#pragma once
// The static locator through which the game reaches its long-lived services. Each is built on
// first access through Singleton<T> and cached here for the rest of the process.

#include "framework/core/Singleton.h"
#include "framework/events/EventManager.h"
#include "game/board/LevelManager.h"
#include "game/progress/SkinManager.h"
#include "game/progress/User.h"

#include <memory>

namespace bp {

class Game {
public:
    Game() = delete;

    // Set by the analytics bootstrap once every analytics back-end is up.
    static inline bool IsAnalysisInited = false;
    static inline bool IsAdsInited = false;
    static bool IsAllModuleInited() { return IsAnalysisInited && IsAdsInited; }

    static bp::User& User() { return Cached(user); }
    static bp::EventManager& EventManager() { return Cached(eventManager); }
    static bp::LevelManager& LevelManager() { return Cached(levelManager); }
    static bp::SkinManager& SkinManager() { return Cached(skinManager); }

    // Forgets every service, as a new process would start: the next access builds them afresh
    // from the settings store (tools that restart the game in one process use it).
    static void Reset() {
        Singleton<bp::User>::Destroy();
        Singleton<bp::EventManager>::Destroy();
        Singleton<bp::LevelManager>::Destroy();
        Singleton<bp::SkinManager>::Destroy();
        user.reset();
        eventManager.reset();
        levelManager.reset();
        skinManager.reset();
        IsAnalysisInited = false;
        IsAdsInited = false;
    }

private:
    // The cache outlives Singleton<T>::Destroy: the same object is answered to the end.
    template <class T> static T& Cached(std::shared_ptr<T>& cache) {
        if (!cache) {
            Singleton<T>::Create();
            cache = Singleton<T>::Instance();
        }
        return *cache;
    }

    static inline std::shared_ptr<bp::User> user;
    static inline std::shared_ptr<bp::EventManager> eventManager;
    static inline std::shared_ptr<bp::LevelManager> levelManager;
    static inline std::shared_ptr<bp::SkinManager> skinManager;
};

} // namespace bp
