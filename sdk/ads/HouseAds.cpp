#include "sdk/ads/HouseAds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "fileio/SmallFile.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace sdk {

namespace {
constexpr double kInterstitialCloseAfter = 2.0;
constexpr double kRewardedLength = 5.0;
constexpr uint32_t kDefaultSeed = 1;

struct Job {
    int Id;
    std::string Network;
    double Remaining;
    // Drawn when the load starts, so a later SetFill does not change loads already running.
    bool Filled;
    std::function<void(bool)> Done;
};

struct Full {
    ShownAd Ad;
    HouseAds::Handlers Handlers;
};
} // namespace

struct HouseAdsState {
    std::map<std::string, NetworkSettings> settings;
    std::mt19937 random{kDefaultSeed};
    std::vector<Job> jobs;
    int nextJob = 1;
    std::optional<Full> full;
    // A full-screen ad covers the game and holds it still until it is closed, as on a phone,
    // also after a rewarded video has paid out.
    std::unique_ptr<engine::TimeHold> fullHold = std::make_unique<engine::TimeHold>("full-screen ad");
    std::optional<ShownAd> shown; // mirror of full->Ad for readers
    std::vector<std::pair<int, ShownBanner>> banners;
    int nextBanner = 1;
    std::set<std::string> warned;
};

namespace {
HouseAdsState& S() {
    static HouseAdsState s;
    return s;
}

void WarnOnce(const std::string& text) {
    // The set's insert reports true only for a new text, so repeats stay silent until Reset
    // empties the set.
    if (S().warned.insert(text).second) engine::Log::Warning(text);
}
} // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    return "";
}

// Counts to the video's end for a rewarded ad, otherwise to the moment closing is allowed: an
// interstitial up for 0.5 s has 1.5 s left. Never below 0.
double ShownAd::Remaining() const {
    double end = Format == AdFormat::Rewarded ? Duration : CloseAfter;
    return std::max(0.0, end - Elapsed);
}

void HouseAds::Reset() {
    HouseAdsState& s = S();
    s = HouseAdsState{}; // the earlier state's hold goes with it
    for (const char* n : kNetworks)
        s.settings[n] = NetworkSettings{};
}

bool HouseAds::IsNetwork(const std::string& name) {
    return std::find(std::begin(kNetworks), std::end(kNetworks), name) != std::end(kNetworks);
}

void HouseAds::LoadSettingsFile(const std::string& path) {
    const bp::fileio::SmallFile file = bp::fileio::ReadSmallFile(path, kMaxSettingsFileBytes);
    if (file.Missing) return; // no file: the defaults
    if (!file.Read()) {
        WarnOnce("Ad network settings " + path + " " + file.Problem + ": the defaults stay");
        return;
    }
    LoadSettingsText(file.Text, path);
}

void HouseAds::LoadSettingsText(const std::string& text, const std::string& source) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        WarnOnce("Ad network settings " + source + " are not a JSON object: the defaults stay");
        return;
    }
    if (j.contains("seed")) {
        const auto& seed = j["seed"];
        if (seed.is_number_integer() && seed.get<int64_t>() >= 0 && seed.get<int64_t>() <= UINT32_MAX)
            SetSeed(static_cast<uint32_t>(seed.get<int64_t>()));
        else
            WarnOnce("Ad network settings " + source +
                     ": \"seed\" is not a whole number from 0 to 4294967295");
    }
    if (!j.contains("networks")) return;
    const auto& networks = j["networks"];
    if (!networks.is_object()) {
        WarnOnce("Ad network settings " + source + ": \"networks\" is not an object");
        return;
    }
    // Entries that name no network are told in one line with their count, however many there are.
    size_t unknown = 0;
    std::string named;
    for (const auto& item : networks.items()) {
        // Named copies, not structured bindings: the browser build's clang cannot capture those.
        const std::string& name = item.key();
        const auto& values = item.value();
        if (!IsNetwork(name) || !values.is_object()) {
            if (++unknown <= 3) named += (unknown > 1 ? ", \"" : "\"") + name.substr(0, 40) + "\"";
            continue;
        }
        NetworkSettings& n = S().settings[name];
        auto number = [&](const char* key, double lo, double hi, double& out) {
            if (!values.contains(key)) return;
            const auto& v = values[key];
            if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= lo &&
                v.get<double>() <= hi)
                out = v.get<double>();
            else {
                std::string why = "Ad network settings " + source + ": ";
                why += name;
                why += ".";
                why += key;
                why += " is not a number from " + std::to_string(lo) + " to " + std::to_string(hi);
                why += ": the default stays";
                WarnOnce(why);
            }
        };
        number("fill", 0, 1, n.Fill);
        double lo = n.LoadMin, hi = n.LoadMax;
        number("load_min", 0, 600, lo);
        number("load_max", 0, 600, hi);
        if (lo <= hi) {
            n.LoadMin = lo;
            n.LoadMax = hi;
        } else {
            std::string why = "Ad network settings " + source + ": ";
            why += name;
            why += ".load_min is above load_max: the defaults stay";
            WarnOnce(why);
        }
    }
    if (unknown > 0)
        WarnOnce("Ad network settings " + source + ": " + std::to_string(unknown) +
                 (unknown == 1 ? " entry names" : " entries name") + " no network (admob, fbad, uad) or " +
                 (unknown == 1 ? "is" : "are") + " not an object: " + named + (unknown > 3 ? ", ..." : "") +
                 "; ignored");
}

NetworkSettings HouseAds::Settings(const std::string& network) {
    auto it = S().settings.find(network);
    // An unknown network gets the defaults without being added to the map.
    return it == S().settings.end() ? NetworkSettings{} : it->second;
}

void HouseAds::SetFill(const std::string& network, double fill) {
    S().settings[network].Fill = std::clamp(fill, 0.0, 1.0);
}

void HouseAds::SetLoadTime(const std::string& network, double seconds) {
    NetworkSettings& n = S().settings[network];
    // Equal limits make each load take exactly this long; with 0 it finishes in the next Tick.
    n.LoadMin = n.LoadMax = std::max(0.0, seconds);
}

void HouseAds::SetSeed(uint32_t seed) {
    S().random.seed(seed);
}

int HouseAds::StartLoad(const std::string& network, std::function<void(bool)> done) {
    HouseAdsState& s = S();
    NetworkSettings n = Settings(network);
    // Both draws are made for each load, even when its length is fixed, so changing load times
    // does not shift the fill results of a seed. The networks share the generator, so the order of
    // their loads matters. A t of 0.25 between 1 and 3 s gives 1.5 s; u stays below 1, so a fill
    // of 1 always succeeds and 0 never does.
    double t = std::uniform_real_distribution<double>(0, 1)(s.random);
    double u = std::uniform_real_distribution<double>(0, 1)(s.random);
    int id = s.nextJob++;
    s.jobs.push_back({id, network, n.LoadMin + t * (n.LoadMax - n.LoadMin), u < n.Fill, std::move(done)});
    return id;
}

void HouseAds::Cancel(int job) {
    // Does not reach a job that Tick has already taken out to finish; the callbacks' own checks
    // cover that case.
    std::erase_if(S().jobs, [job](const Job& j) { return j.Id == job; });
}

size_t HouseAds::LoadsRunning() {
    return S().jobs.size();
}

void HouseAds::Tick(double seconds) {
    HouseAdsState& s = S();
    // Finished jobs leave the list before their callbacks run, because a callback may start a new
    // load, and growing the list would invalidate the iterator. Such a new load starts counting
    // down in the next Tick.
    std::vector<Job> finished;
    for (auto it = s.jobs.begin(); it != s.jobs.end();) {
        it->Remaining -= seconds;
        if (it->Remaining <= 0) {
            finished.push_back(std::move(*it));
            it = s.jobs.erase(it);
        } else {
            ++it;
        }
    }
    for (Job& j : finished)
        if (j.Done) j.Done(j.Filled);
    // Comes after the callbacks, so an ad shown from one of them already gains this tick's
    // seconds.
    if (s.full) {
        ShownAd& ad = s.full->Ad;
        // Lets Completed run once only, however long the video stays up after its end.
        bool wasDone = ad.Rewarded;
        ad.Elapsed += seconds;
        if (ad.Format == AdFormat::Rewarded && !wasDone && ad.Elapsed >= ad.Duration) {
            ad.Rewarded = true;
            // Updated early so that the Completed handler already sees the ad as rewarded through
            // Shown.
            s.shown = ad;
            if (s.full->Handlers.Completed) s.full->Handlers.Completed();
        }
        // The handler may have closed the ad, which leaves the reference above dangling, so full
        // is tested again.
        if (s.full) s.shown = s.full->Ad;
    }
}

bool HouseAds::ShowFullScreen(const std::string& network, AdFormat format, const std::string& unit,
                              Handlers handlers) {
    HouseAdsState& s = S();
    if (s.full || format == AdFormat::Banner) return false;
    Full f;
    f.Ad.Network = network;
    f.Ad.Format = format;
    f.Ad.Unit = unit;
    f.Ad.Duration = format == AdFormat::Rewarded ? kRewardedLength : 0;
    f.Ad.CloseAfter = format == AdFormat::Rewarded ? 0 : kInterstitialCloseAfter;
    f.Handlers = std::move(handlers);
    s.full = std::move(f);
    s.shown = s.full->Ad;
    s.fullHold->Take();
    if (s.full->Handlers.Opened) s.full->Handlers.Opened();
    return true;
}

const std::optional<ShownAd>& HouseAds::Shown() {
    return S().shown;
}

bool HouseAds::Close() {
    HouseAdsState& s = S();
    if (!s.full || !s.full->Ad.CanClose()) return false;
    Full f = std::move(*s.full);
    s.full.reset();
    s.shown.reset();
    s.fullHold->Release();
    if (f.Handlers.Closed) f.Handlers.Closed(f.Ad.Rewarded);
    return true;
}

int HouseAds::ShowBanner(const std::string& network, const std::string& unit) {
    HouseAdsState& s = S();
    int id = s.nextBanner++;
    s.banners.push_back({id, {network, unit}});
    return id;
}

void HouseAds::HideBanner(int id) {
    std::erase_if(S().banners, [id](const auto& b) { return b.first == id; });
}

std::optional<ShownBanner> HouseAds::Banner() {
    const auto& b = S().banners;
    if (b.empty()) return std::nullopt;
    // Hiding the latest banner uncovers the one before: with 1 and 2 up, 2 is visible, and hiding
    // 2 brings back 1.
    return b.back().second;
}

} // namespace sdk
