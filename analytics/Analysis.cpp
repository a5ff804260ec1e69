#include "analytics/Analysis.h"

#include "engine/core/Log.h"
#include "sdk/social/SocialSdk.h"

#include <exception>

namespace bp {

void Analysis::Start() {
    Init();
}

void Analysis::Init() {
    list.push_back(std::make_unique<FBWrapper>());
    for (auto& backEnd : list)
        backEnd->Init();
    // This follows the return of each Init call; the social SDK's own start may still be waiting
    // for its callback.
    if (OnInited) OnInited();
}

void FBWrapper::Init() {
    try {
        // An SDK that is already running needs just the activation; otherwise FB_InitCallback
        // sends it once the start has succeeded.
        if (sdk::social::IsInitialized())
            sdk::social::ActivateApp();
        else
            sdk::social::Init([this] { FB_InitCallback(); }, [](bool) {});
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("The social network did not start: ") + e.what());
    } catch (...) {
        engine::Log::Warning("The social network did not start");
    }
}

void FBWrapper::FB_InitCallback() {
    if (sdk::social::IsInitialized()) {
        sdk::social::ActivateApp();
        engine::Log::Info("Analytics dashboard: https://www.facebook.com/analytics/" + sdk::social::AppId());
    } else {
        engine::Log::Info("Failed to Initialize the Facebook SDK");
    }
}

} // namespace bp
