/*
 * Lets a result screen move on, either at once or from the callback of an interstitial.
 */
#include "game/ui/ResultInterstitial.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "engine/core/Log.h"
#include "game/flow/GamePlay.h"

namespace bp {

void AfterResultInterstitial(engine::Component* screen, std::function<void()> then) {
    GamePlay* game = GamePlay::Instance();
    // Read before the ad starts, so the report names the level just ended even if play moves on
    // meanwhile; 0 stands in without a game.
    int level = game ? game->CurrentLevel() : 0;
    Ads* ads = Ads::Instance();
    if (!ads || !ads->CanPlayInterstitial()) {
        then();
        return;
    }
    engine::Log::Info("Play ads");
    // The callback keeps a Ref, not the raw pointer, so it can tell that the screen was destroyed
    // while the ad ran.
    engine::Ref<engine::Component> self = screen;
    ads->ShowInterstitial([self, level, then = std::move(then)](bool isReqSucc, bool) {
        if (isReqSucc) {
            if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds();
            if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SuccessPageInterstitialOnClickNext(level);
        }
        if (self) then();
    });
}

} // namespace bp
