#pragma once
// Answers "Rate" by opening the app's page in the platform's app store, in the system browser.
// A game-layer handler: a new bus does not register it.

#include "framework/events/AEvent.h"
#include "framework/events/GEventRegistry.h"

#include <string>

namespace bp {

class RateEvent : public AEvent<> {
public:
    BP_GEVENT_CLASS(RateEvent, GEventLayer::Game, "Rate");

    // The store page is StoreLinkPrefix followed by PackageIdentifier. Both are configuration
    // that the app sets for the store it ships to.
    static inline std::string StoreLinkPrefix = "https://play.google.com/store/apps/details?id=";
    static inline std::string PackageIdentifier = "com.blockpark.game";

    static std::string StorePageUrl() { return StoreLinkPrefix + PackageIdentifier; }

protected:
    void Run() override;
};

} // namespace bp
