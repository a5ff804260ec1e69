#pragma once
// One ad request walking its waterfall, and the adapter interface the waterfall's entries name.
// A task is shared (by the scheduler, its routines and the adapters' current-task slots) and
// stays valid as long as any of them holds it.

#include "ads/AdTypes.h"
#include "engine/core/Object.h"

#include <memory>
#include <optional>
#include <vector>

namespace bp {

class Ads;
class AdBase;
class AdTask;
using AdTaskPtr = std::shared_ptr<AdTask>;

// One entry of a waterfall: the adapter to ask and the 0-based index into its ids for the
// format (-1 when the configuration gave none).
struct AdShow {
    bp::AdBase* AdBase = nullptr;
    int32_t IdIdx = -1;
    friend bool operator==(const AdShow&, const AdShow&) = default;
};
using AdShowList = std::vector<AdShow>;

class AdTask : public std::enable_shared_from_this<AdTask> {
public:
    AdTask(Ads& scheduler, bp::AdType type, AdPlacement placement, AdCallback callback,
           std::shared_ptr<AdShowList> list);

    std::optional<AdShow> Current;
    const bp::AdType AdType;
    const AdPlacement Placement;
    const AdCallback Callback;
    const std::shared_ptr<AdShowList> AdList;
    int32_t CurrentAdIdx = -1;

    bool IsFinished() const { return m_isFinished; }

    // Tries the next entry one frame from now.
    void ReqNextAd();
    // The first of these reports decides the outcome; the callback follows one frame later.
    void OnAdCompletedSuccess() { OnFinished(true, false); }
    void OnAdCompletedSuccess(bool isRewarded) { OnFinished(true, isRewarded); }
    void OnFinished(bool isReqSucc, bool isRewarded);

private:
    engine::Ref<Ads> m_scheduler; // routines run on it; a task outliving it goes no further
    bool m_isFinished = false;
};

// An ad network adapter. The show operations remember the task in the adapter's slot for the
// format and later pass it on (ReqNextAd) or report success on it; by default they pass it on.
class AdBase {
public:
    virtual ~AdBase() = default;
    virtual bp::Advertiser Advertiser() const = 0;
    virtual void Init() = 0;
    virtual bool ShowBanner(const AdTaskPtr& task, int32_t idIdx);
    virtual bool ShowInterstitial(const AdTaskPtr& task, int32_t idIdx);
    virtual bool ShowRewardedVideo(const AdTaskPtr& task, int32_t idIdx);
    virtual bool IsRewardedVideoReady(AdPlacement placement) const;
    virtual void OnDestroy() {}

    // The task each format's last show request was for: the one its events report on.
    AdTaskPtr m_bannerTask, m_interstitialTask, m_rewardedTask;
};

} // namespace bp
