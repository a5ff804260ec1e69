#include "analytics/GAWrapper.h"

#include "engine/core/Log.h"
#include "framework/utils/NumberText.h"

namespace bp {

using sdk::AnalyticsSdk;
using sdk::ProgressionStatus;
using sdk::ResourceFlow;

namespace {
std::string Num(long long n) {
    return std::to_string(n);
}

void Design(const std::string& id) {
    AnalyticsSdk::AddDesignEvent(id);
}
void Progress(ProgressionStatus status, const std::string& a, const std::string& b) {
    AnalyticsSdk::AddProgressionEvent(status, a, b);
}
void Progress(ProgressionStatus status, const std::string& a, const std::string& b, const std::string& c) {
    AnalyticsSdk::AddProgressionEvent(status, a, b, c);
}
void Source(const std::string& currency, float amount, const std::string& type, const std::string& id) {
    AnalyticsSdk::AddResourceEvent(ResourceFlow::Source, currency, amount, type, id);
}
constexpr auto Begin = ProgressionStatus::Start;
constexpr auto Complete = ProgressionStatus::Complete;
constexpr auto Fail = ProgressionStatus::Fail;
} // namespace

int GAWrapper::GetRemoteInt(const std::string& key, int defaultValue) {
    if (!AnalyticsSdk::IsRemoteConfigsReady()) return defaultValue;
    int32_t value = 0;
    if (TryParseInt32(AnalyticsSdk::GetRemoteConfigsValueAsString(key, Num(defaultValue)), value))
        return value;
    return defaultValue;
}

std::string GAWrapper::GetRemoteString(const std::string& key, const std::string& defaultValue) {
    if (!AnalyticsSdk::IsRemoteConfigsReady()) return defaultValue;
    return AnalyticsSdk::GetRemoteConfigsValueAsString(key, defaultValue);
}

void GAWrapper::Awake() {
    if (!ClaimInstance()) return;
    AnalyticsSdk::Initialize();
    m_listener = AnalyticsSdk::AddRemoteUpdatedListener(&GAWrapper::onCommandCenterUpdate);
    onCommandCenterUpdate();
    InitABTest();
}

void GAWrapper::OnDestroy() {
    if (!IsInstance()) return;
    AnalyticsSdk::RemoveRemoteUpdatedListener(m_listener);
    ReleaseInstance();
}

void GAWrapper::onCommandCenterUpdate() {
    engine::Log::Info("onCommandCenterUpdate");
    if (!AnalyticsSdk::IsRemoteConfigsReady()) engine::Log::Info("IsCommandCenterReady false");
}

void GAWrapper::InitABTest() {
    ABTest = std::make_unique<bp::ABTest>();
    ABTest->Init();
    AnalyticsSdk::SetCustomDimension01(ABTest->UseALevel.Value() ? "level-a" : "level-b");
}

// Design events.
void GAWrapper::DE_Enter() {
    Design("homepage:enter");
}
void GAWrapper::DE_Shop() {
    Design("homepage:shop");
}
void GAWrapper::DE_PushEnter() {
    Design("push:enter");
}
void GAWrapper::DE_Sound() {
    Design("homepage:set:sound");
}
void GAWrapper::DE_Vibrate() {
    Design("homepage:set:vibrate");
}
void GAWrapper::DE_ShopRandom() {
    Design("homepage:shop:random");
}
void GAWrapper::DE_ShopSelect(int id) {
    Design("homepage:shop:skin_" + Num(id));
}
void GAWrapper::HomePageGamePageLevelRepeatDead(int level, int dead) {
    Design("homePage:gamePage:repeat:repeat_" + Num(level) + ":" + Num(dead));
}
void GAWrapper::OnUserEnterMainPageClickButtonDesignEvent() {
    Design("homePage: enter");
}

// Progression events.
void GAWrapper::OnProgressionStart(int levelNumber) {
    Progress(Begin, "game", "level", Num(levelNumber));
}
void GAWrapper::OnProgressionComplete(int levelNumber) {
    Progress(Complete, "game", "level", Num(levelNumber));
}
void GAWrapper::OnProgressionFailScore(int levelNumber) {
    Progress(Fail, "game", "level", Num(levelNumber));
}
void GAWrapper::OnProgressionClickNextLevel(int levelNumber) {
    engine::Log::Info("next level:" + Num(levelNumber));
    Progress(Complete, "resultPage", "next level", Num(levelNumber));
}
void GAWrapper::PE_ResetClickCount(int level, int count) {
    Progress(Complete, "continuePage2", Num(count), Num(level));
}
void GAWrapper::PE_ResetClick(int level) {
    Progress(Complete, "continuePage", "replay", Num(level));
}
void GAWrapper::PE_SkipClick(int level) {
    Progress(Complete, "skip_get", "click", Num(level));
}
void GAWrapper::PE_VideoReviveClick(bool b, int level) {
    Progress(Fail, "Continue_get", b ? "video" : "no", Num(level));
}
void GAWrapper::PE_VideoRevive(int level) {
    Progress(Fail, "ContinueGet_page", "life_video", Num(level));
}
void GAWrapper::PE_SuccessPageInterstitialOnClickNext(int level) {
    Progress(Complete, "ReplayPage", "carry", Num(level));
}
void GAWrapper::PE_SkinRewardClick(bool b, int level) {
    Progress(Complete, "Skin_get", b ? "use" : "no", Num(level));
}
void GAWrapper::PE_SKinRewardGet(int level) {
    Progress(Complete, "SkinGet_page", Num(level));
}
void GAWrapper::PE_ParkClick(int level) {
    Progress(Complete, "park_get", "click", Num(level));
}
void GAWrapper::PE_GoldClick(int level, bool click) {
    Progress(Complete, "gold_get", click ? "rewardVideo" : "no", Num(level));
}
void GAWrapper::PE_UndoClick(int level) {
    Progress(Complete, "continuePage3", "Undo", Num(level));
}
void GAWrapper::PE_FailPageInterstitialOnClickRestart(int level) {
    Progress(Fail, "ReplayPage2", "replay", Num(level));
}
void GAWrapper::PE_CoinReviveClick(bool b, int level) {
    Progress(Fail, "continuePage", b ? "gold" : "no", Num(level));
}
void GAWrapper::PE_CoinReive(int level) {
    Progress(Fail, "continuePage", "life_get", Num(level));
}
void GAWrapper::PE_DoubleCoinClick(bool b, int level) {
    Progress(Complete, "resultPage", b ? "rewardVideo" : "no", Num(level));
}
void GAWrapper::PE_DoubleCoinGet(int level) {
    Progress(Complete, "rewardVideo_page", Num(level));
}
void GAWrapper::PE_TreasureClick(bool b, int level) {
    Progress(Complete, "treasurePage", b ? "video" : "no", Num(level));
}
void GAWrapper::PE_TreasureGet(int level) {
    Progress(Complete, "treasureGet_page", Num(level));
}
void GAWrapper::PE_Skip(int level) {
    Progress(Complete, "skip_get", "videoAd", Num(level));
}
void GAWrapper::PE_ReviveTimeClick(bool b, int level) {
    Progress(Fail, "timePage", b ? "timevideo" : "no", Num(level));
}
void GAWrapper::PE_ReviveTime(int level) {
    Progress(Fail, "timevideo_Page", "time_video", Num(level));
}
void GAWrapper::PE_ChallengeFail(int level, bool isTimeout) {
    Progress(Fail, "continuePage3", isTimeout ? "time" : "bomb", Num(level));
}

// Resource events.
void GAWrapper::RE_VideRevive() {
    Source("life", 1, "Continue", "videoAd");
}
void GAWrapper::RE_VideoSkin() {
    Source("skin", 1, "Skin_get", "videoAd");
}
void GAWrapper::RE_ShopBuySkin(int skinid, int cost) {
    AnalyticsSdk::AddResourceEvent(ResourceFlow::Sink, "gold", static_cast<float>(cost), "skin",
                                   "skin_" + Num(skinid));
}
void GAWrapper::RE_TimeRevive() {
    Source("time", 5, "continue", "videoAd");
}
void GAWrapper::RE_VideoDoubleCoin() {
    Source("chance", 1, "bonus_coins", "videoAd");
}
void GAWrapper::RE_VideoTwoKey() {
    Source("key", 2, "key_get", "videoAd");
}
void GAWrapper::RE_ShopVideoSkin() {
    Source("skin", 1, "skin_get", "ramdom_video");
}
void GAWrapper::RE_CoinRevive() {
    Source("life", 1, "continue", "gold");
}
void GAWrapper::RE_VideoSkip() {
    Source("skip", 1, "skip_get", "videoAd");
}

std::vector<std::string> GAWrapper::Events() const {
    std::vector<std::string> out;
    for (const sdk::AnalyticsEvent& e : AnalyticsSdk::Recorded())
        out.push_back(e.ToString());
    return out;
}

namespace {
std::vector<sdk::AnalyticsEvent> Since(size_t& taken) {
    const auto& all = AnalyticsSdk::Recorded();
    if (taken > all.size()) taken = 0; // a new run of the service
    std::vector<sdk::AnalyticsEvent> out(all.begin() + static_cast<std::ptrdiff_t>(taken), all.end());
    taken = all.size();
    return out;
}
} // namespace

std::vector<std::string> GAWrapper::TakeEvents() {
    std::vector<std::string> out;
    for (const sdk::AnalyticsEvent& e : Since(m_linesTaken))
        out.push_back(e.ToString());
    return out;
}

std::vector<sdk::AnalyticsEvent> GAWrapper::TakeEventRecords() {
    return Since(m_recordsTaken);
}

} // namespace bp
