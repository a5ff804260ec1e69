#include "ads/UAd.h"

#include "ads/AdNetworkIds.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace bp {

namespace uad = sdk::uad;

UAd::UAd() : gameId(adids::kUAdGameIdDefault) {}

UAd::~UAd() {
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
    if (!m_supported) return;
    engine::Log::Info("UAd game id: " + gameId);
    uad::Initialize(gameId);
    uad::AddListener(this);
    uad::Load(placementId_video);
    for (const auto& [p, name] : rewardIds)
        uad::Load(name);
    engine::Log::Info(std::string("UAd initialized: ") + (uad::IsInitialized() ? "true" : "false"));
}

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

bool UAd::ShowInterstitial(const AdTaskPtr& task, int32_t) {
    m_interstitialTask = task;
    bool ready = m_supported && uad::IsReady(placementId_video);
    engine::Log::Info(std::string("UAd ") + placementId_video + " ready: " + (ready ? "true" : "false"));
    if (!ready) {
        task->ReqNextAd();
        return false;
    }
    uad::Show(placementId_video);
    engine::Log::Info("videoId show ----------------------- ");
    return true;
}

bool UAd::ShowRewardedVideo(const AdTaskPtr& task, int32_t) {
    m_rewardedTask = task;
    std::string name = GetPlacementId(task->Placement);
    bool ready = m_supported && uad::IsReady(name);
    engine::Log::Info("UAd " + name + " ready: " + (ready ? "true" : "false"));
    if (!ready) {
        task->ReqNextAd();
        return false;
    }
    uad::Show(name);
    engine::Log::Info("rewardedVideo show ----------------------- ");
    return true;
}

bool UAd::IsRewardedVideoReady(AdPlacement placement) const {
    return m_supported && uad::IsReady(GetPlacementId(placement));
}

void UAd::OnAdsReady(const std::string&) {}
void UAd::OnAdsDidError(const std::string&) {}
void UAd::OnAdsDidStart(const std::string&) {}

void UAd::OnAdsDidFinish(const std::string& placementId, uad::ShowResult result) {
    using R = uad::ShowResult;
    if (placementId == placementId_banner) {
        if (!m_bannerTask) return;
        if (result == R::Failed)
            m_bannerTask->ReqNextAd();
        else
            m_bannerTask->OnAdCompletedSuccess();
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
        uad::Load(placementId);
    } else if (placementId == placementId_video) {
        if (!m_interstitialTask) return;
        if (result == R::Failed)
            m_interstitialTask->ReqNextAd();
        else
            m_interstitialTask->OnAdCompletedSuccess();
    }
}

} // namespace bp
