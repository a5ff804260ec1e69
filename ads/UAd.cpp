/*
 * Serves ads by placement name through an SDK that reports results to a listener, this object.
 * Init picks the game id and, where the SDK is supported, starts it, registers the listener and
 * preloads. A show call stores its task by format, and OnAdsDidFinish uses the placement name to
 * find the stored task to complete or pass on.
 */
#include "ads/UAd.h"

#include "ads/AdNetworkIds.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace bp {

namespace uad = sdk::uad;

UAd::UAd() : gameId(adids::kUAdGameIdDefault) {}

UAd::~UAd() {
    // Init gives the SDK a plain pointer to this object, so it has to be withdrawn before the
    // object is gone.
    uad::RemoveListener(this);
}

void UAd::InitSdkParams() {
    gameId = engine::Device::Info().Kind == engine::Platform::Android ? adids::kUAdGameIdAndroid
                                                                      : adids::kUAdGameIdOther;
    rewardIds[AdPlacement::SkipReward] = "rewardedVideo";
}

void UAd::Init() {
    InitSdkParams();
    m_supported = uad::IsSupported();
    engine::Log::Info(std::string("UAd supported: ") + (m_supported ? "true" : "false"));
    // Without support nothing is registered or loaded, and the m_supported tests in the show
    // methods then pass each task on without asking the SDK.
    if (!m_supported) return;
    engine::Log::Info("UAd game id: " + gameId);
    uad::Initialize(gameId);
    uad::AddListener(this);
    uad::Load(placementId_video);
    for (const auto& [p, name] : rewardIds)
        uad::Load(name);
    engine::Log::Info(std::string("UAd initialized: ") + (uad::IsInitialized() ? "true" : "false"));
}

// A placement with no name of its own falls back to the map's first entry. InitSdkParams fills in
// SkipReward alone, so asking for Parking or CoinReward also gives "rewardedVideo". While the map
// is empty, the result is an empty string.
std::string UAd::GetPlacementId(AdPlacement placement) const {
    auto it = rewardIds.find(placement);
    if (it != rewardIds.end()) return it->second;
    return rewardIds.empty() ? std::string() : rewardIds.begin()->second;
}

bool UAd::IsRewardPlacementId(const std::string& placementId) const {
    for (const auto& [p, name] : rewardIds)
        if (name == placementId) return true;
    return false;
}

bool UAd::ShowBanner(const AdTaskPtr& task, int32_t) {
    m_bannerTask = task;
    if (m_supported && uad::IsReady(placementId_banner)) {
        uad::SetBannerPosition(uad::BannerPosition::BottomCenter);
        uad::ShowBanner(placementId_banner);
        return true;
    }
    task->ReqNextAd();
    return false;
}

// True means that the show was started; how it ended arrives through OnAdsDidFinish.
bool UAd::ShowPlacement(const AdTaskPtr& task, const std::string& name, const char* shownLog) {
    bool ready = m_supported && uad::IsReady(name);
    engine::Log::Info("UAd " + name + " ready: " + (ready ? "true" : "false"));
    if (!ready) {
        task->ReqNextAd();
        return false;
    }
    uad::Show(name);
    engine::Log::Info(shownLog);
    return true;
}

bool UAd::ShowInterstitial(const AdTaskPtr& task, int32_t) {
    m_interstitialTask = task;
    return ShowPlacement(task, placementId_video, "videoId show ----------------------- ");
}

// The index is ignored because each placement maps to a single name.
bool UAd::ShowRewardedVideo(const AdTaskPtr& task, int32_t) {
    m_rewardedTask = task;
    return ShowPlacement(task, GetPlacementId(task->Placement),
                         "rewardedVideo show ----------------------- ");
}

bool UAd::IsRewardedVideoReady(AdPlacement placement) const {
    return m_supported && uad::IsReady(GetPlacementId(placement));
}

void UAd::OnAdsReady(const std::string&) {}
void UAd::OnAdsDidError(const std::string&) {}
void UAd::OnAdsDidStart(const std::string&) {}

void UAd::OnAdsDidFinish(const std::string& placementId, uad::ShowResult result) {
    using R = uad::ShowResult;
    // A banner or an interstitial is served unless it failed to show.
    auto served = [result](const AdTaskPtr& task) {
        if (!task) return;
        if (result == R::Failed)
            task->ReqNextAd();
        else
            task->OnAdCompletedSuccess();
    };
    if (placementId == placementId_banner) {
        // For banners and interstitials a skip still counts as served: Skipped on "video"
        // completes the task, while Skipped on "rewardedVideo" completes it with false, meaning no
        // reward.
        served(m_bannerTask);
    } else if (IsRewardPlacementId(placementId)) {
        if (result == R::Failed) {
            engine::Log::Error("Video failed to show");
            if (m_rewardedTask) m_rewardedTask->ReqNextAd();
        } else if (result == R::Skipped) {
            engine::Log::Warning("Video was skipped - Do NOT reward the player");
            if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(false);
        } else {
            engine::Log::Info("Video completed - Offer a reward to the player");
            if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true);
        }
        // Loaded again whatever the result was, so that the next rewarded request can find it
        // ready.
        uad::Load(placementId);
    } else if (placementId == placementId_video) {
        served(m_interstitialTask);
    }
}

} // namespace bp
