#include "ads/Ads.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace bp {

void Ads::Awake() {
    if (s_instance) {
        engine::Destroy(GetGameObject());
        return;
    }
    s_instance = this;
    GetGameObject()->DontDestroyOnLoad();
}

void Ads::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

namespace {
engine::Routine FailCo(AdCallback callback) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!callback) co_return;
    try {
        callback(false, false);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("ad callback threw: ") + e.what());
    } catch (...) {
        engine::Log::Warning("ad callback threw");
    }
}
} // namespace

void Ads::Fail(AdCallback callback) {
    StartRoutine(FailCo(std::move(callback)));
}

void Ads::ShowBanner(AdCallback callback) {
    Fail(std::move(callback));
}
void Ads::ShowInterstitial(AdCallback callback) {
    Fail(std::move(callback));
}
void Ads::ShowRewardedVideo(AdCallback callback, AdPlacement) {
    Fail(std::move(callback));
}
bool Ads::IsRewardedVideoReady(AdPlacement) const {
    return false;
}
bool Ads::CanPlayInterstitial() const {
    return false;
}
void Ads::PlayedInterstitialAds() {}

} // namespace bp
