#include "ads/BannerAd.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"

namespace bp {

void BannerAd::Start() {
    if (GAWrapper::ShowAd()) Require();
}

void BannerAd::Require() {
    // The answer may come after this component is gone, so the callback captures a Ref and tests
    // it first.
    engine::Ref<BannerAd> self(this);
    if (Ads* ads = Ads::Instance())
        ads->ShowBanner([self](bool succ, bool reward) {
            if (BannerAd* keeper = self.Get()) keeper->Callback(succ, reward);
        });
}

void BannerAd::Callback(bool succ, bool) {
    if (!succ) Invoke("Require", 0.5f, [this] { Require(); });
}

} // namespace bp
