/*
 * Runs interstitials and rewarded videos through one base class, where a flag picks the house ad
 * format. Load results and show events pass through Deliver, which drops them once the ad is
 * disposed or its host is gone.
 */
#include "sdk/ads/FBAdSdk.h"

#include "engine/core/GameObject.h"
#include "sdk/ads/HouseAds.h"

namespace sdk::fbad {

namespace {
constexpr const char* kNetwork = "fbad";
}

struct FullScreenAd::State : AdLoad {
    bool Rewarded;
    FullScreenAd* Owner;
    engine::Ref<engine::GameObject> Host;
    // A callback reaches the game only through a live host.
    template <class F> void Deliver(const F& call) {
        if (Alive && Host) call();
    }
};

FullScreenAd::FullScreenAd(std::string placementId, bool rewarded) : m_state(std::make_shared<State>()) {
    m_state->Unit = std::move(placementId);
    m_state->Rewarded = rewarded;
    m_state->Owner = this;
}

FullScreenAd::~FullScreenAd() {
    Dispose();
}

void FullScreenAd::Register(engine::GameObject* host) {
    m_state->Host = host;
}

bool FullScreenAd::IsValid() const {
    return m_state->Alive && m_state->Loaded;
}

void FullScreenAd::LoadAd() {
    AdLoad::Start(kNetwork, m_state, [st = m_state.get()](bool filled) {
        FullScreenAd* ad = st->Owner;
        // AdLoad has stored the result by now, so IsValid can turn true even if no host is there
        // to hear of it.
        st->Deliver([&] {
            if (filled && ad->AdDidLoad) ad->AdDidLoad();
            if (!filled && ad->AdDidFailWithError) ad->AdDidFailWithError("No fill");
        });
    });
}

bool FullScreenAd::Show() {
    if (!IsValid()) return false;
    std::weak_ptr<State> weak = m_state;
    HouseAds::Handlers h;
    h.Opened = [weak] {
        auto st = weak.lock();
        if (st)
            st->Deliver([&] {
                if (st->Owner->AdWillLogImpression) st->Owner->AdWillLogImpression();
            });
    };
    h.Completed = [weak] {
        auto st = weak.lock();
        // Virtual call: the base does nothing, while a rewarded video raises its two reward
        // callbacks.
        if (st) st->Deliver([&] { st->Owner->Completed(); });
    };
    h.Closed = [weak](bool) {
        auto st = weak.lock();
        if (st)
            st->Deliver([&] {
                if (st->Owner->AdDidClose) st->Owner->AdDidClose();
            });
    };
    // Cleared before the show because Opened runs inside ShowFullScreen: an impression callback
    // already finds the ad used up and may start the next load. A refused show sets it back below.
    m_state->Loaded = false;
    if (HouseAds::ShowFullScreen(kNetwork, m_state->Rewarded ? AdFormat::Rewarded : AdFormat::Interstitial,
                                 m_state->Unit, std::move(h)))
        return true;
    m_state->Loaded = true;
    return false;
}

void FullScreenAd::Dispose() {
    // Disposing while the ad is on screen leaves it up, but its later completion and close report
    // nothing.
    if (m_state->Alive) m_state->Stop();
}

void RewardedVideoAd::Completed() {
    if (RewardedVideoAdComplete) RewardedVideoAdComplete();
    if (RewardedVideoAdDidSucceed) RewardedVideoAdDidSucceed();
}

} // namespace sdk::fbad
