#include "ads/AdTask.h"

#include "ads/Ads.h"
#include "ads/AdsReport.h"
#include "analytics/GAWrapper.h"
#include "engine/core/Log.h"

#include <exception>

namespace bp {

AdTask::AdTask(Ads& scheduler, bp::AdType type, AdPlacement placement, AdCallback callback,
               std::shared_ptr<AdShowList> list)
    : AdType(type), Placement(placement), Callback(std::move(callback)), AdList(std::move(list)),
      m_scheduler(&scheduler) {}

namespace {
engine::Routine WalkCo(AdTaskPtr task) {
    co_await engine::NextFrame();
    // The index starts at -1, so the first step tries entry 0. With two entries, the third step
    // reaches index 2 and ends the request as failed.
    task->CurrentAdIdx += 1;
    const AdShowList& list = *task->AdList;
    if (task->CurrentAdIdx >= 0 && static_cast<size_t>(task->CurrentAdIdx) < list.size()) {
        // A copy, because banner and interstitial lists can be refilled in place while a task is
        // using them.
        AdShow entry = list[static_cast<size_t>(task->CurrentAdIdx)];
        task->Current = entry;
        switch (task->AdType) {
        case AdType::Banner:
            entry.AdBase->ShowBanner(task, entry.IdIdx);
            break;
        case AdType::Interstitial:
            entry.AdBase->ShowInterstitial(task, entry.IdIdx);
            break;
        case AdType::RewardedVideo:
            entry.AdBase->ShowRewardedVideo(task, entry.IdIdx);
            break;
        }
        co_await engine::NextFrame();
    } else {
        task->OnFinished(false, false);
    }
}

engine::Routine CallbackCo(Ads& scheduler, AdTaskPtr task, bool isReqSucc, bool isRewarded) {
    co_await engine::NextFrame();
    // The task leaves the running list before its callback, so a callback that starts a new
    // request does not find the old one there. The routine's own pointer keeps it alive.
    scheduler.OnTaskCompleted(task);
    if (task->Callback) {
        try {
            task->Callback(isReqSucc, isRewarded);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("An ad callback failed: ") + e.what());
        } catch (...) {
            engine::Log::Warning("An ad callback failed");
        }
    }
    co_await engine::NextFrame();
}
} // namespace

void AdTask::ReqNextAd() {
    // shared_from_this needs a task already owned by a shared_ptr, so create tasks with
    // make_shared, as Ads::Start does.
    if (Ads* scheduler = m_scheduler.Get()) scheduler->StartRoutine(WalkCo(shared_from_this()));
}

void AdTask::OnFinished(bool isReqSucc, bool isRewarded) {
    if (m_isFinished) return;
    m_isFinished = true;
    // A served request is an ad shown, by the network of the entry that served it.
    if (GAWrapper* ga = GAWrapper::Instance(); ga && isReqSucc && Current && Current->AdBase) {
        const bool rewarded = AdType == bp::AdType::RewardedVideo;
        ga->DE_AdShown(AdTypeName(AdType), AdvertiserName(Current->AdBase->Advertiser()),
                       rewarded ? AdPlacementName(Placement) : "", rewarded && isRewarded);
    }
    if (Ads* scheduler = m_scheduler.Get())
        scheduler->StartRoutine(CallbackCo(*scheduler, shared_from_this(), isReqSucc, isRewarded));
}

bool AdBase::ShowBanner(const AdTaskPtr& task, int32_t) {
    task->ReqNextAd();
    return false;
}
bool AdBase::ShowInterstitial(const AdTaskPtr& task, int32_t) {
    task->ReqNextAd();
    return false;
}
bool AdBase::ShowRewardedVideo(const AdTaskPtr& task, int32_t) {
    task->ReqNextAd();
    return false;
}
bool AdBase::IsRewardedVideoReady(AdPlacement) const {
    return false;
}

} // namespace bp
