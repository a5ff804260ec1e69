#pragma once
// The analytics front: every event of the game goes through one named operation here, and the
// remotely configured values that steer advertising and a few game rules are read here, each
// with the default that holds until the remote values have arrived.

#include "analytics/ABTest.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/SceneSingleton.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <memory>
#include <string>
#include <vector>

namespace bp {

class GAWrapper : public SceneSingleton<GAWrapper> {
public:
    std::unique_ptr<bp::ABTest> ABTest;

    // Remote values, read afresh on every call.
    static int GetRemoteInt(const std::string& key, int defaultValue);
    static std::string GetRemoteString(const std::string& key, const std::string& defaultValue);
    static bool ShowAd() { return GetRemoteInt("show_ad", 1) != 0; }
    static int InterstitialStartLevel() { return GetRemoteInt("in_startlv", 3); }
    static int InterstitialInterval() { return GetRemoteInt("in_interval", 25); }
    static int InterstitialLevel() { return GetRemoteInt("in_played", 1); }
    static int InterstitialRuler() { return GetRemoteInt("in_ruler", 0); }
    static int InterstitialOrderRuler() { return GetRemoteInt("in_order", 0); }
    static int ParkingPopStartLevel() { return GetRemoteInt("parking_lv", 1); }
    static int DoubleRewardStartLevel() { return GetRemoteInt("d_rw_lv", 1); }
    static int ResetAdStartLevel() { return GetRemoteInt("reset_ad_lv", 11); }
    static std::string ad_config() { return GetRemoteString("ad_config", "a1,u"); }
    static std::string ad_inter() { return GetRemoteString("ad_inter", "a1,u"); }
    static std::string ad_park() { return GetRemoteString("ad_park", "a1,u"); }

    // The service's notification that remote values were updated.
    static void onCommandCenterUpdate();
    void InitABTest();

    // The events: one operation a row, with the event's exact texts. A number goes as its decimal
    // text; "a" / "b" by a flag means the first text when the flag is true.

    // Design events.
    void DE_Enter() { Design("homepage:enter"); }
    void DE_Shop() { Design("homepage:shop"); }
    void DE_PushEnter() { Design("push:enter"); }
    void DE_Undo(int level) { Design("undo:" + Num(level)); } // the HUD's undo took back a press
    void DE_Sound() { Design("homepage:set:sound"); }
    void DE_Vibrate() { Design("homepage:set:vibrate"); }
    void DE_ShopRandom() { Design("homepage:shop:random"); }
    void DE_ShopSelect(int id) { Design("homepage:shop:skin_" + Num(id)); }
    void HomePageGamePageLevelRepeatDead(int level, int dead) {
        Design("homePage:gamePage:repeat:repeat_" + Num(level) + ":" + Num(dead));
    }
    void OnUserEnterMainPageClickButtonDesignEvent() { Design("homePage: enter"); }
    // What the level report reads besides the events above: a hint shown on a level, and every
    // ad shown, "ad:FORMAT:NETWORK", a rewarded video's with what it was for and, when it ran to
    // its end, ":watched".
    void DE_Hint(int level) { Design("hint:" + Num(level)); }
    void DE_AdShown(const std::string& format, const std::string& network, const std::string& placement,
                    bool watched) {
        Design("ad:" + format + ":" + network + (placement.empty() ? "" : ":" + placement) +
               (watched ? ":watched" : ""));
    }

    // Progression events: status, texts, and last the level.
    void OnProgressionStart(int levelNumber) { Progress(Begin, "game", "level", levelNumber); }
    void OnProgressionComplete(int levelNumber) { Progress(Complete, "game", "level", levelNumber); }
    void OnProgressionFailScore(int levelNumber) { Progress(Fail, "game", "level", levelNumber); }
    void OnProgressionClickNextLevel(int levelNumber); // logs the level first
    void PE_ResetClickCount(int level, int count) { Progress(Complete, "continuePage2", Num(count), level); }
    void PE_ResetClick(int level) { Progress(Complete, "continuePage", "replay", level); }
    void PE_SkipClick(int level) { Progress(Complete, "skip_get", "click", level); }
    void PE_VideoReviveClick(bool b, int level) { Progress(Fail, "Continue_get", b ? "video" : "no", level); }
    void PE_VideoRevive(int level) { Progress(Fail, "ContinueGet_page", "life_video", level); }
    void PE_SuccessPageInterstitialOnClickNext(int level) {
        Progress(Complete, "ReplayPage", "carry", level);
    }
    void PE_SkinRewardClick(bool b, int level) { Progress(Complete, "Skin_get", b ? "use" : "no", level); }
    void PE_SKinRewardGet(int level) { Progress(Complete, "SkinGet_page", level); }
    void PE_ParkClick(int level) { Progress(Complete, "park_get", "click", level); }
    void PE_GoldClick(int level, bool click) {
        Progress(Complete, "gold_get", click ? "rewardVideo" : "no", level);
    }
    void PE_UndoClick(int level) { Progress(Complete, "continuePage3", "Undo", level); }
    void PE_FailPageInterstitialOnClickRestart(int level) { Progress(Fail, "ReplayPage2", "replay", level); }
    void PE_CoinReviveClick(bool b, int level) { Progress(Fail, "continuePage", b ? "gold" : "no", level); }
    void PE_CoinReive(int level) { Progress(Fail, "continuePage", "life_get", level); }
    void PE_DoubleCoinClick(bool b, int level) {
        Progress(Complete, "resultPage", b ? "rewardVideo" : "no", level);
    }
    void PE_DoubleCoinGet(int level) { Progress(Complete, "rewardVideo_page", level); }
    void PE_TreasureClick(bool b, int level) {
        Progress(Complete, "treasurePage", b ? "video" : "no", level);
    }
    void PE_TreasureGet(int level) { Progress(Complete, "treasureGet_page", level); }
    void PE_Skip(int level) { Progress(Complete, "skip_get", "videoAd", level); }
    void PE_ReviveTimeClick(bool b, int level) { Progress(Fail, "timePage", b ? "timevideo" : "no", level); }
    void PE_ReviveTime(int level) { Progress(Fail, "timevideo_Page", "time_video", level); }
    void PE_ChallengeFail(int level, bool isTimeout) {
        Progress(Fail, "continuePage3", isTimeout ? "time" : "bomb", level);
    }

    // Resource events: flow, currency, amount, item type, item id.
    void RE_VideRevive() { Resource(Source, "life", 1, "Continue", "videoAd"); }
    void RE_VideoSkin() { Resource(Source, "skin", 1, "Skin_get", "videoAd"); }
    void RE_ShopBuySkin(int skinid, int cost) {
        Resource(Sink, "gold", static_cast<float>(cost), "skin", "skin_" + Num(skinid));
    }
    void RE_TimeRevive() { Resource(Source, "time", 5, "continue", "videoAd"); }
    void RE_VideoDoubleCoin() { Resource(Source, "chance", 1, "bonus_coins", "videoAd"); }
    void RE_VideoTwoKey() { Resource(Source, "key", 2, "key_get", "videoAd"); }
    void RE_ShopVideoSkin() { Resource(Source, "skin", 1, "skin_get", "ramdom_video"); }
    void RE_CoinRevive() { Resource(Source, "life", 1, "continue", "gold"); }
    void RE_VideoSkip() { Resource(Source, "skip", 1, "skip_get", "videoAd"); }

    // The events sent in this run, oldest first; and those sent since the last take, as
    // "kind:text:…" lines or as records.
    std::vector<std::string> Events() const;
    std::vector<std::string> TakeEvents();
    std::vector<sdk::AnalyticsEvent> TakeEventRecords();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr auto Begin = sdk::ProgressionStatus::Start;
    static constexpr auto Complete = sdk::ProgressionStatus::Complete;
    static constexpr auto Fail = sdk::ProgressionStatus::Fail;
    static constexpr auto Source = sdk::ResourceFlow::Source;
    static constexpr auto Sink = sdk::ResourceFlow::Sink;

    static std::string Num(int n) { return std::to_string(n); }
    static void Design(const std::string& eventId);
    // The texts in order, then the level's decimal text.
    static void Progress(sdk::ProgressionStatus status, const std::string& a, int level);
    static void Progress(sdk::ProgressionStatus status, const std::string& a, const std::string& b,
                         int level);
    static void Resource(sdk::ResourceFlow flow, const std::string& currency, float amount,
                         const std::string& itemType, const std::string& itemId);

    int m_listener = 0;
    size_t m_linesTaken = 0, m_recordsTaken = 0; // how far each take has read the recorded events
};

} // namespace bp
