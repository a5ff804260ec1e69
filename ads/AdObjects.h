#pragma once
// What the adapters that keep ad objects of their own (AdMob, FBAd) share: finding the object an
// entry's id index names, showing it or passing the task on, and asking whether a placement has
// one loaded. `isLoaded` is the network's own test (AdMob's IsLoaded, FBAd's IsValid).

#include "ads/AdTask.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace bp {

template <class Ad> using AdObjects = std::vector<std::unique_ptr<Ad>>;
template <class Ad> using PlacementAdObjects = std::map<AdPlacement, AdObjects<Ad>>;

// The object an entry's id index names in a list, or null when it names none.
template <class Ad> Ad* AdAt(const AdObjects<Ad>& ads, int32_t idIdx) {
    return idIdx >= 0 && static_cast<size_t>(idIdx) < ads.size() ? ads[static_cast<size_t>(idIdx)].get()
                                                                 : nullptr;
}

// The same in the placement's list; null when the placement has none.
template <class Ad> Ad* AdAt(const PlacementAdObjects<Ad>& ads, AdPlacement placement, int32_t idIdx) {
    auto it = ads.find(placement);
    return it != ads.end() ? AdAt(it->second, idIdx) : nullptr;
}

// A show operation's course: an object that is there and loaded is shown (true); otherwise
// `reload` starts what the network loads next and the task is passed on (false).
template <class Ad, class IsLoaded, class Reload>
bool ShowOrPassOn(const AdTaskPtr& task, Ad* ad, IsLoaded isLoaded, Reload reload) {
    if (ad && std::invoke(isLoaded, *ad)) {
        ad->Show();
        return true;
    }
    reload();
    task->ReqNextAd();
    return false;
}

// Whether any object of the placement's list is loaded; false when the placement has none.
template <class Ad, class IsLoaded>
bool AnyLoaded(const PlacementAdObjects<Ad>& ads, AdPlacement placement, IsLoaded isLoaded) {
    auto it = ads.find(placement);
    if (it == ads.end()) return false;
    for (const auto& ad : it->second)
        if (std::invoke(isLoaded, *ad)) return true;
    return false;
}

} // namespace bp
