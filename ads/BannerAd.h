#pragma once
// The banner keeper: asks for a banner on its first frame (when ads are on) and again half a
// second of game time after every failed attempt. A banner that came is not asked for again.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/SceneSingleton.h"

namespace bp {

class BannerAd : public SceneSingleton<BannerAd> {
public:
    void Require();
    void Callback(bool succ, bool reward);

protected:
    void Start() override;
};

} // namespace bp
