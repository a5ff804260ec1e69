#pragma once
// What the reward offers share. RewardScreen (the skin, coin and parking screens): one rewarded
// video asked for at a time, its answer handed over only while the screen lives. VideoOfferScreen
// (the coin and parking screens): the watch-video button, glowing and interactable while a video
// for the offer is ready and showing the waiting indicator otherwise (checked when the offer opens
// and again every half second, each part changed only when it differs); the decline button that
// appears after 2 s; and the way on to the next level, taken once and not while a video is asked for.
//
//     class CoinReward : public UISingletonScreen<CoinReward, VideoOfferScreen> { ... };

#include "ads/AdTypes.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "game/ui/UIScreen.h"

#include <functional>
#include <memory>
#include <string>

namespace bp {

class RewardScreen : public UIScreen {
public:
    bool IsRequesting() const { return m_requesting; }

protected:
    // Asks the ad scheduler for a rewarded video for `placement` unless one is asked for already or
    // there is no scheduler (false). On the answer `always` runs whatever became of the screen;
    // then, while the screen lives, the request ends and `onAnswer` runs.
    bool RequestVideo(AdPlacement placement, std::function<void(bool isReqSucc, bool isRewarded)> onAnswer,
                      std::function<void()> always = {});

private:
    bool m_requesting = false;
};

class VideoOfferScreen : public RewardScreen {
public:
    engine::Ref<engine::Button> BtnGet;
    engine::Ref<engine::GameObject> BtnShine;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> BtnNoThank;
    // The word that the offer was granted, shown in the video button's place.
    engine::Ref<engine::GameObject> Granted;

    void ShowNoThank();

protected:
    // From Start: the decline button hidden for 2 s, the video button set for `placement` now.
    void StartOffer(AdPlacement placement);
    // From Update: the video button set again once more than half a second has passed.
    void PollVideo();
    // On to the next level, once and not while a video is asked for; whether it went.
    bool LeaveForNextLevel();
    // The grant shows itself: the video button, its glow, its waiting note and the decline go
    // (for good: the poll no longer brings them back), the word of the grant comes, and the
    // celebration plays with `title` and `picture`.
    void ShowGranted(const std::string& title, std::shared_ptr<const engine::Sprite> picture);
    bool IsGranted() const { return m_granted; }

private:
    void RefreshVideo();

    AdPlacement m_placement = AdPlacement::CoinReward;
    float m_lastCheckTime = 0;
    bool m_leaving = false;
    bool m_granted = false;
};

} // namespace bp
