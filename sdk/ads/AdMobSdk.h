#pragma once
// The AdMob network stand-in: banner views, interstitial and rewarded ad objects over the house
// ads. Its events come from the network's own context, like the real network's callbacks off the
// main thread: whoever touches game state in them hands the work to the main thread first.

#include <functional>
#include <memory>
#include <string>

namespace sdk::admob {

struct AdSize {
    int Width = 320, Height = 50;
    static constexpr int FullWidth = -1;
    static AdSize Banner() { return {320, 50}; }
    // The anchored adaptive size for the current orientation at a width in dp (FullWidth: the
    // screen's width).
    static AdSize CurrentOrientationAnchoredAdaptive(int width);
};
enum class AdPosition { Bottom };
struct AdRequest {};
struct Reward {
    double Amount = 0;
    std::string Type;
};

void Initialize(const std::string& appId);
bool IsInitialized();
void Reset(); // a new app run

class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    void LoadAd(const AdRequest& request);
    void Show();
    void Destroy();
    float HeightInPixels() const;
    float WidthInPixels() const;

    std::function<void()> OnAdLoaded, OnAdOpening, OnAdClosed;
    std::function<void(const std::string& message)> OnAdFailedToLoad;

private:
    struct State;
    std::shared_ptr<State> m_state;
    AdSize m_size;
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    bool IsLoaded() const;
    void LoadAd(const AdRequest& request);
    void Show();
    void Destroy();
    // (sender text, event arguments text)
    std::function<void(const std::string& sender, const std::string& args)> OnAdClosed;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

class RewardedAd {
public:
    explicit RewardedAd(std::string unitId);
    ~RewardedAd();
    bool IsLoaded() const;
    void LoadAd(const AdRequest& request);
    void Show();
    std::function<void(const std::string& sender, const std::string& args)> OnAdClosed;
    std::function<void(const Reward& reward)> OnUserEarnedReward;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace sdk::admob
