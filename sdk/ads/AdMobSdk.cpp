/*
 * Wraps house ads in banner, interstitial and rewarded objects, each holding a shared state built
 * on AdLoad. Loads and full-screen handlers reach that state through weak pointers, so an ad
 * object can be destroyed while its load runs or its ad is up, and nothing is reported afterwards.
 * A successful full-screen show uses up the load, and LoadAd must be called again before the next
 * one.
 */
#include "sdk/ads/AdMobSdk.h"

#include "engine/platform/Device.h"
#include "sdk/ads/HouseAds.h"

#include <algorithm>

namespace sdk::admob {

namespace {
constexpr const char* kNetwork = "admob";
bool g_initialized = false;

// Pixels per dp: the screen is taken as 360 dp wide.
float Density() {
    // A 720 pixel screen gives 2 pixels per dp, which is also the fallback while the width is
    // unknown.
    const int width = engine::Device::Info().ScreenWidth;
    return width > 0 ? static_cast<float>(width) / 360.0f : 2.0f;
}
} // namespace

void Initialize(const std::string&) {
    g_initialized = true;
}
bool IsInitialized() {
    return g_initialized;
}
void Reset() {
    g_initialized = false;
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
    const int w = width == FullWidth
                      ? static_cast<int>(static_cast<float>(engine::Device::Info().ScreenWidth) / Density())
                      : width;
    // A slim strip: about an eighth of the width, within the network's 50-90 dp band.
    int h = std::min(90, std::max(50, w / 8));
    // For example, 360 dp gives 45, raised to 50; 600 gives 75; 800 gives 100, cut to 90.
    return {w, h};
}

// Banner views.
struct BannerView::State : AdLoad {
    // Remembers a Show made before the load finished; the load's callback then puts the banner up.
    bool ShowWanted = false;
    // Strip id from HouseAds, 0 while no banner is up; real ids start at 1.
    int Banner = 0;
    BannerView* Owner;
};

BannerView::BannerView(std::string unitId, AdSize size, AdPosition)
    : m_state(std::make_shared<State>()), m_size(size) {
    m_state->Unit = std::move(unitId);
    m_state->Owner = this;
}
BannerView::~BannerView() {
    Destroy();
}
void BannerView::LoadAd(const AdRequest&) {
    // AdLoad::Start refuses an ad that is already loaded, so clearing this lets a banner refresh.
    // A load still running makes the new request do nothing.
    m_state->Loaded = false;
    // The raw pointer is valid here because AdLoad holds the state locked while it runs this
    // callback. A shared pointer would let the job keep the state alive.
    AdLoad::Start(kNetwork, m_state, [s = m_state.get()](bool filled) {
        BannerView* view = s->Owner;
        if (!filled) {
            if (view->OnAdFailedToLoad) view->OnAdFailedToLoad("No fill");
            return;
        }
        // A refresh keeps the strip that is already up instead of stacking a second one.
        if (s->ShowWanted && !s->Banner) s->Banner = HouseAds::ShowBanner(kNetwork, s->Unit);
        if (view->OnAdLoaded) view->OnAdLoaded();
    });
}
void BannerView::Show() {
    m_state->ShowWanted = true;
    if (m_state->Loaded && !m_state->Banner) m_state->Banner = HouseAds::ShowBanner(kNetwork, m_state->Unit);
}
void BannerView::Destroy() {
    // Alive never turns true again, so the destructor may repeat this call and a destroyed view
    // can't load.
    if (!m_state->Alive) return;
    m_state->Stop();
    if (m_state->Banner) HouseAds::HideBanner(m_state->Banner);
    m_state->Banner = 0;
}
float BannerView::HeightInPixels() const {
    // A height of 50 dp on a 720 pixel screen is 100 pixels.
    return static_cast<float>(m_size.Height) * Density();
}
float BannerView::WidthInPixels() const {
    return static_cast<float>(m_size.Width) * Density();
}

// Interstitials.
struct InterstitialAd::State : AdLoad {
    InterstitialAd* Owner;
};
InterstitialAd::InterstitialAd(std::string unitId) : m_state(std::make_shared<State>()) {
    m_state->Unit = std::move(unitId);
    m_state->Owner = this;
}
InterstitialAd::~InterstitialAd() {
    Destroy();
}
bool InterstitialAd::IsLoaded() const {
    return m_state->Alive && m_state->Loaded;
}
void InterstitialAd::LoadAd(const AdRequest&) {
    // No callback is given: callers poll IsLoaded, and after a load without fill they must call
    // LoadAd again.
    AdLoad::Start(kNetwork, m_state, nullptr);
}
void InterstitialAd::Show() {
    if (!IsLoaded()) return;
    std::weak_ptr<State> weak = m_state;
    HouseAds::Handlers h;
    h.Closed = [weak](bool) {
        auto s = weak.lock();
        if (s && s->Alive && s->Owner->OnAdClosed)
            s->Owner->OnAdClosed("InterstitialAd " + s->Unit, "EventArgs");
    };
    // A show refused because another full-screen ad is up keeps this one loaded for a later try.
    if (HouseAds::ShowFullScreen(kNetwork, AdFormat::Interstitial, m_state->Unit, std::move(h)))
        m_state->Loaded = false;
}
void InterstitialAd::Destroy() {
    m_state->Stop();
}

// Rewarded ads.
struct RewardedAd::State : AdLoad {
    RewardedAd* Owner;
};
RewardedAd::RewardedAd(std::string unitId) : m_state(std::make_shared<State>()) {
    m_state->Unit = std::move(unitId);
    m_state->Owner = this;
}
RewardedAd::~RewardedAd() {
    m_state->Stop();
}
bool RewardedAd::IsLoaded() const {
    return m_state->Alive && m_state->Loaded;
}
void RewardedAd::LoadAd(const AdRequest&) {
    AdLoad::Start(kNetwork, m_state, nullptr);
}
void RewardedAd::Show() {
    if (!IsLoaded()) return;
    std::weak_ptr<State> weak = m_state;
    HouseAds::Handlers h;
    // Runs when the video reaches its end, while the ad is still up, so the reward comes before
    // OnAdClosed.
    h.Completed = [weak] {
        auto s = weak.lock();
        if (s && s->Alive && s->Owner->OnUserEarnedReward) s->Owner->OnUserEarnedReward({1, "Reward"});
    };
    h.Closed = [weak](bool) {
        auto s = weak.lock();
        if (s && s->Alive && s->Owner->OnAdClosed) s->Owner->OnAdClosed("RewardedAd " + s->Unit, "EventArgs");
    };
    if (HouseAds::ShowFullScreen(kNetwork, AdFormat::Rewarded, m_state->Unit, std::move(h)))
        m_state->Loaded = false;
}

} // namespace sdk::admob
