#pragma once
// What the three ad network stand-ins share: their settings (fill rate and load time per
// network, one seed), ad loads that finish after a while and fill or not, and the one screen
// area where ads appear: a slim banner strip at the bottom and one full-screen ad at a time.
//
// Full-screen ads pause the game (time scale 0) while they are up and give the earlier time
// scale back when closed. An interstitial can be closed 2 s after it opened; a rewarded video
// runs 5 s, can be closed at any time and earns its reward only when watched to its end.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sdk {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

struct NetworkSettings {
    double Fill = 0.9;                   // share of loads that bring an ad, 0..1
    double LoadMin = 1.0, LoadMax = 3.0; // seconds a load takes
};

// The network names used in settings and commands.
inline constexpr const char* kNetworks[] = {"admob", "fbad", "uad"};

// A full-screen ad on screen.
struct ShownAd {
    std::string Network;
    AdFormat Format = AdFormat::Interstitial;
    std::string Unit;      // the unit or placement it was loaded for
    double Elapsed = 0;    // seconds on screen (real time)
    double Duration = 0;   // a rewarded video's length; 0 for an interstitial
    double CloseAfter = 0; // seconds before it can be closed
    bool Rewarded = false; // watched to its end
    bool CanClose() const { return Elapsed >= CloseAfter; }
    double Remaining() const;
};

struct ShownBanner {
    std::string Network;
    std::string Unit;
};

class HouseAds {
public:
    // Back to the defaults: every network 90 % fill, 1-3 s loads, seed 1; nothing loading or shown.
    static void Reset();
    // Reads the settings file (absent: defaults). A value that is not usable keeps its default
    // and is logged once; so is a file that is not JSON, not a regular file or larger than
    // kMaxSettingsFileBytes.
    static void LoadSettingsFile(const std::string& path);
    static constexpr size_t kMaxSettingsFileBytes = size_t{1} << 20;
    static void LoadSettingsText(const std::string& text, const std::string& source);
    static NetworkSettings Settings(const std::string& network);
    static void SetFill(const std::string& network, double fill);
    static void SetLoadTime(const std::string& network, double seconds);
    static void SetSeed(uint32_t seed);
    static bool IsNetwork(const std::string& name);

    // Starts a load; `done(filled)` is called from the stand-in's context once it finishes
    // (the caller hands it to the main thread where it must). Answers a job id for Cancel.
    static int StartLoad(const std::string& network, std::function<void(bool filled)> done);
    static void Cancel(int job);
    static size_t LoadsRunning();

    // Advances loads and the shown ad by real seconds (the SDK system calls it every frame).
    static void Tick(double seconds);

    // Full-screen ads. Show fails (false) while another full-screen ad is up.
    struct Handlers {
        std::function<void()> Opened;
        std::function<void()> Completed; // a rewarded video reached its end
        std::function<void(bool rewarded)> Closed;
    };
    static bool ShowFullScreen(const std::string& network, AdFormat format, const std::string& unit,
                               Handlers handlers);
    static const std::optional<ShownAd>& Shown();
    // The player closes the shown ad; false when there is none or it cannot be closed yet.
    static bool Close();

    // Banners: the strip shows the latest banner made visible.
    static int ShowBanner(const std::string& network, const std::string& unit);
    static void HideBanner(int id);
    static std::optional<ShownBanner> Banner();
    static constexpr float kBannerHeight = 56; // reference pixels of a 720 x 1280 screen

private:
    friend struct HouseAdsState;
};

// The load of one ad object of a network stand-in: one load at a time, its result kept until the
// ad is shown; a load that finishes after Stop() reports nothing.
struct AdLoad {
    std::string Unit;
    int Job = 0;
    bool Loaded = false;
    bool Alive = true;
    // `s` is the ad's state, deriving from AdLoad; `after(filled)` runs once the load finishes,
    // while the state is alive.
    template <class State>
    static void Start(const char* network, const std::shared_ptr<State>& s,
                      const std::function<void(bool)>& after) {
        if (!s->Alive || s->Job || s->Loaded) return;
        std::weak_ptr<State> weak = s;
        s->Job = HouseAds::StartLoad(network, [weak, after](bool filled) {
            auto state = weak.lock();
            if (!state || !state->Alive) return;
            state->Job = 0;
            state->Loaded = filled;
            if (after) after(filled);
        });
    }
    void Stop() {
        Alive = false;
        if (Job) HouseAds::Cancel(Job);
        Job = 0;
    }
};

} // namespace sdk
