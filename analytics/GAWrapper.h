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

    // Design events.
    void DE_Enter();
    void DE_Shop();
    void DE_PushEnter();
    void DE_Sound();
    void DE_Vibrate();
    void DE_ShopRandom();
    void DE_ShopSelect(int id);
    void HomePageGamePageLevelRepeatDead(int level, int dead);
    void OnUserEnterMainPageClickButtonDesignEvent();

    // Progression events.
    void OnProgressionStart(int levelNumber);
    void OnProgressionComplete(int levelNumber);
    void OnProgressionFailScore(int levelNumber);
    void OnProgressionClickNextLevel(int levelNumber);
    void PE_ResetClickCount(int level, int count);
    void PE_ResetClick(int level);
    void PE_SkipClick(int level);
    void PE_VideoReviveClick(bool b, int level);
    void PE_VideoRevive(int level);
    void PE_SuccessPageInterstitialOnClickNext(int level);
    void PE_SkinRewardClick(bool b, int level);
    void PE_SKinRewardGet(int level);
    void PE_ParkClick(int level);
    void PE_GoldClick(int level, bool click);
    void PE_UndoClick(int level);
    void PE_FailPageInterstitialOnClickRestart(int level);
    void PE_CoinReviveClick(bool b, int level);
    void PE_CoinReive(int level);
    void PE_DoubleCoinClick(bool b, int level);
    void PE_DoubleCoinGet(int level);
    void PE_TreasureClick(bool b, int level);
    void PE_TreasureGet(int level);
    void PE_Skip(int level);
    void PE_ReviveTimeClick(bool b, int level);
    void PE_ReviveTime(int level);
    void PE_ChallengeFail(int level, bool isTimeout);

    // Resource events.
    void RE_VideRevive();
    void RE_VideoSkin();
    void RE_ShopBuySkin(int skinid, int cost);
    void RE_TimeRevive();
    void RE_VideoDoubleCoin();
    void RE_VideoTwoKey();
    void RE_ShopVideoSkin();
    void RE_CoinRevive();
    void RE_VideoSkip();

    // The events sent in this run, oldest first; and those sent since the last take, as
    // "kind:text:…" lines or as records.
    std::vector<std::string> Events() const;
    std::vector<std::string> TakeEvents();
    std::vector<sdk::AnalyticsEvent> TakeEventRecords();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_listener = 0;
    size_t m_linesTaken = 0, m_recordsTaken = 0; // how far each take has read the recorded events
};

} // namespace bp
