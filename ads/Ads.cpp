#include "ads/Ads.h"

#include "analytics/GAWrapper.h"
#include "engine/core/Log.h"
#include "framework/utils/NumberText.h"
#include "framework/utils/WhiteSpace.h"

#include <algorithm>
#include <cctype>

namespace bp {

void Ads::Awake() {
    if (!ClaimInstance()) return;
    Init();
    SortBanner();
    SortInterstitial();
    SortRewardedVideo();
    InitControl();
}

void Ads::OnDestroy() {
    if (!IsInstance()) return;
    for (auto& ad : m_ads)
        ad->OnDestroy();
    ReleaseInstance();
}

void Ads::Init() {
    m_ads.clear();
    for (auto& ad : MakeAdapters ? MakeAdapters() : MakeNetworkAdapters()) {
        if (!ad) continue;
        ad->Init();
        m_ads.push_back(std::move(ad));
    }
}

void Ads::InitControl() {
    // Under the time rule the first interstitial has to wait a full interval from start-up. Under
    // the level rule, -100 puts the last one far enough back for early levels to pass: at level 1
    // the distance is 101.
    m_lastInterstitialTime = engine::Clock::Now();
    m_lastInterstitialLevel = -100;
}

AdBase* Ads::Adapter(Advertiser advertiser) const {
    for (const auto& ad : m_ads)
        if (ad->Advertiser() == advertiser) return ad.get();
    return nullptr;
}

// Each piece is a network letter followed by a 1-based id number. "a1,f2" becomes AdMob with index
// 0, then FBAd with index 1; a piece without a readable number gets -1. Order is kept and repeats
// are allowed, while empty pieces and unknown letters are skipped.
void Ads::ParseCfg(const std::string& cs) {
    m_tmp.clear();
    size_t begin = 0;
    while (begin <= cs.size()) {
        size_t comma = cs.find(',', begin);
        if (comma == std::string::npos) comma = cs.size();
        std::string piece = cs.substr(begin, comma - begin);
        // After the last piece this passes the end of the text, which stops the loop.
        begin = comma + 1;
        if (piece.empty()) continue;
        Advertiser network;
        switch (std::tolower(static_cast<unsigned char>(piece[0]))) {
        case 'a':
            network = Advertiser::AdMob;
            break;
        case 'f':
            network = Advertiser::FBAd;
            break;
        case 'u':
            network = Advertiser::UAd;
            break;
        default:
            continue;
        }
        int32_t n = 0;
        int32_t idIdx = TryParseInt32(std::string_view(piece).substr(1), n) ? n - 1 : -1;
        // n - 1 in 32-bit arithmetic: the smallest number wraps, as the index's type does.
        if (n == INT32_MIN) idIdx = INT32_MAX;
        if (AdBase* adapter = Adapter(network)) m_tmp.push_back({adapter, idIdx});
    }
}

bool Ads::ParseNewCfg(const std::string& text, std::optional<std::string>& last) {
    if (IsWhiteSpaceText(text) || text == last) return false;
    ParseCfg(text);
    last = text;
    return true;
}

void Ads::SortBanner() {
    // The list object stays and only its contents change, so a banner task already running
    // continues at its index in the new entries.
    if (ParseNewCfg(GAWrapper::ad_config(), m_lastBannerCfg)) *m_bannerAds = m_tmp;
}

void Ads::SortInterstitial() {
    if (ParseNewCfg(GAWrapper::ad_inter(), m_lastInterstitialCfg)) *m_interstitialAds = m_tmp;
}

void Ads::SortRewardedVideo() {
    // A new list object: running rewarded tasks keep walking the one they started on.
    if (ParseNewCfg(GAWrapper::ad_config(), m_lastSkipRewardCfg))
        m_rewardedVideoAds[AdPlacement::SkipReward] = std::make_shared<AdShowList>(m_tmp);
}

std::shared_ptr<AdShowList> Ads::RewardedListFor(AdPlacement placement) const {
    auto it = m_rewardedVideoAds.find(placement);
    if (it != m_rewardedVideoAds.end()) return it->second;
    // Only SkipReward gets a list, so the other placements fall back to it. Null means that no
    // text has been parsed yet.
    return m_rewardedVideoAds.empty() ? nullptr : m_rewardedVideoAds.begin()->second;
}

std::shared_ptr<const AdShowList> Ads::RewardedList(AdPlacement placement) const {
    return RewardedListFor(placement);
}

AdTaskPtr Ads::Start(AdType type, AdPlacement placement, AdCallback callback,
                     std::shared_ptr<AdShowList> list) {
    auto task = std::make_shared<AdTask>(*this, type, placement, std::move(callback), std::move(list));
    // The task is registered before its first step, so it is listed from the start of the request.
    m_tasks.push_back(task);
    task->ReqNextAd();
    return task;
}

void Ads::ShowBanner(AdCallback callback) {
    engine::Log::Info("ShowBanner");
    SortBanner();
    Start(AdType::Banner, AdPlacement::ReviveReward, std::move(callback), m_bannerAds);
}

void Ads::ShowInterstitial(AdCallback callback) {
    engine::Log::Info("ShowInterstitial");
    SortInterstitial();
    Start(AdType::Interstitial, AdPlacement::ReviveReward, std::move(callback), m_interstitialAds);
}

void Ads::ShowRewardedVideo(AdCallback callback, AdPlacement placement) {
    engine::Log::Info("ShowRewardedVideo");
    SortRewardedVideo();
    // With no list at all (blank text since start-up) the request ends like an exhausted list.
    std::shared_ptr<AdShowList> list = RewardedListFor(placement);
    Start(AdType::RewardedVideo, placement, std::move(callback),
          list ? list : std::make_shared<AdShowList>());
}

bool Ads::IsRewardedVideoReady(AdPlacement placement) const {
    // Readiness is the networks' alone: the remote switch is read by the ad pacing, the banner
    // keeper and the HUD's skip offer, so the coin and parking videos stay on offer without it.
    std::shared_ptr<AdShowList> list = RewardedListFor(placement);
    if (!list) return false;
    for (const AdShow& entry : *list)
        if (entry.AdBase->IsRewardedVideoReady(placement)) return true;
    return false;
}

bool Ads::CanPlayInterstitial() const {
    if (!GAWrapper::ShowAd()) return false;
    const int32_t level = Level();
    // No interstitial follows a rewarded video on the same level. Without CurrentLevel the level
    // is 0, which equals the initial LastRewardVideoLevel, so the answer is also no.
    if (level == LastRewardVideoLevel) return false;
    if (level < GAWrapper::InterstitialStartLevel()) return false;
    if (GAWrapper::InterstitialRuler() != 0) {
        // Wrapping signed 32-bit differences, done in 64 bits and folded back.
        auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
        // With an interstitial level of 3 and the last ad at level 10, level 12 gives 2 > 2 and is
        // refused, while level 13 gives 3 > 2 and is allowed.
        return wrap(int64_t(level) - m_lastInterstitialLevel) >
               wrap(int64_t(GAWrapper::InterstitialLevel()) - 1);
    }
    return engine::Clock::Now().ToSeconds() - m_lastInterstitialTime.ToSeconds() >
           GAWrapper::InterstitialInterval();
}

void Ads::PlayedInterstitialAds() {
    m_lastInterstitialTime = engine::Clock::Now();
    m_lastInterstitialLevel = Level();
}

void Ads::OnTaskCompleted(const AdTaskPtr& task) {
    std::erase(m_tasks, task);
}

} // namespace bp
