#pragma once
// The banner keeper: asks for a banner on its first frame (when ads are on) and again half a
// second of game time after every failed attempt. A banner that came is not asked for again.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace bp {

class BannerAd : public engine::Component {
public:
    static BannerAd* Instance() { return s_instance.Get(); }
    void Require();
    void Callback(bool succ, bool reward);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<BannerAd> s_instance;
};

} // namespace bp
