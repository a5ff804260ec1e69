/*
 * Tracks placements by name and tells listeners what happens to them. Load runs at most one house
 * ad job per placement and marks it ready when filled; Show uses that up, and closing the ad
 * reports the result and loads the placement again. Initialize must come first, since Load does
 * nothing before it. Reset also forgets the listeners, which must then be added again.
 */
#include "sdk/ads/UAdSdk.h"

#include "sdk/ads/HouseAds.h"

#include <algorithm>
#include <map>
#include <vector>

namespace sdk::uad {

namespace {
constexpr const char* kNetwork = "uad";

struct Placement {
    int Job = 0;
    bool Ready = false;
};

struct State {
    bool initialized = false;
    // Not owned: a listener must be removed before it is destroyed.
    std::vector<Listener*> listeners;
    std::map<std::string, Placement> placements;
    int banner = 0;
    int generation = 0; // loads of an earlier run report nothing
};
State& S() {
    static State s;
    return s;
}

template <class F> void Tell(const F& call) {
    // Listeners may add or remove listeners while being told. The copy keeps the loop valid, the
    // search skips those removed meanwhile, and new ones hear from the next event on.
    std::vector<Listener*> copy = S().listeners;
    for (Listener* l : copy)
        if (std::find(S().listeners.begin(), S().listeners.end(), l) != S().listeners.end()) call(*l);
}

AdFormat FormatOf(const std::string& id) {
    // Tested first, so a name holding both words counts as rewarded.
    if (id.find("rewarded") != std::string::npos) return AdFormat::Rewarded;
    if (id.find("banner") != std::string::npos) return AdFormat::Banner;
    return AdFormat::Interstitial;
}
} // namespace

bool IsSupported() {
    return true;
}
void Initialize(const std::string&) {
    S().initialized = true;
}
bool IsInitialized() {
    return S().initialized;
}
void AddListener(Listener* listener) {
    // A listener added twice is told twice; one RemoveListener drops both entries.
    if (listener) S().listeners.push_back(listener);
}
void RemoveListener(Listener* listener) {
    std::erase(S().listeners, listener);
}

void Load(const std::string& placementId) {
    State& s = S();
    if (!s.initialized) return;
    Placement& p = s.placements[placementId];
    if (p.Ready || p.Job) return;
    int generation = s.generation;
    p.Job = HouseAds::StartLoad(kNetwork, [placementId, generation](bool filled) {
        State& st = S();
        // Without this check, the lookup below would create the placement in the new run's state.
        if (st.generation != generation) return;
        Placement& pl = st.placements[placementId];
        pl.Job = 0;
        pl.Ready = filled;
        if (filled)
            Tell([&](Listener& l) { l.OnAdsReady(placementId); });
        else
            Tell([&](Listener& l) { l.OnAdsDidError("No fill for placement " + placementId); });
    });
}

bool IsReady(const std::string& placementId) {
    auto it = S().placements.find(placementId);
    return it != S().placements.end() && it->second.Ready;
}

void Show(const std::string& placementId) {
    AdFormat format = FormatOf(placementId);
    // A failed request is only reported; it does not start a load.
    if (!IsReady(placementId) || format == AdFormat::Banner) {
        Tell([&](Listener& l) { l.OnAdsDidFinish(placementId, ShowResult::Failed); });
        return;
    }
    HouseAds::Handlers h;
    int generation = S().generation;
    h.Opened = [placementId] { Tell([&](Listener& l) { l.OnAdsDidStart(placementId); }); };
    h.Closed = [placementId, format, generation](bool rewarded) {
        if (S().generation != generation) return;
        // Only a rewarded video closed before its end counts as skipped. An interstitial also
        // closes with rewarded false, yet reports Finished.
        ShowResult r = format == AdFormat::Rewarded && !rewarded ? ShowResult::Skipped : ShowResult::Finished;
        Tell([&](Listener& l) { l.OnAdsDidFinish(placementId, r); });
        // If a listener has already asked for this load, the running job makes this call do
        // nothing.
        Load(placementId);
    };
    // Cleared first because OnAdsDidStart is sent from inside ShowFullScreen, where listeners must
    // already find the placement used. A refusal puts it back.
    S().placements[placementId].Ready = false;
    if (!HouseAds::ShowFullScreen(kNetwork, format, placementId, std::move(h))) {
        S().placements[placementId].Ready = true;
        Tell([&](Listener& l) { l.OnAdsDidFinish(placementId, ShowResult::Failed); });
    }
}

void SetBannerPosition(BannerPosition) {}

void ShowBanner(const std::string& placementId) {
    State& s = S();
    if (!IsReady(placementId)) return;
    // The earlier strip goes first, so this network has one banner up at a time. Ready is left
    // set, so the same load can be shown again.
    if (s.banner) HouseAds::HideBanner(s.banner);
    s.banner = HouseAds::ShowBanner(kNetwork, placementId);
    Tell([&](Listener& l) { l.OnAdsDidFinish(placementId, ShowResult::Finished); });
}

void Reset() {
    // Carried across the fresh state, which would otherwise restart at 0 and could match callbacks
    // from an earlier run.
    int generation = S().generation + 1;
    for (auto& [id, p] : S().placements)
        if (p.Job) HouseAds::Cancel(p.Job);
    S() = State{};
    S().generation = generation;
}

} // namespace sdk::uad
