#pragma once
// The parking offer: watching a rewarded video earns the next of the four parking pictures. The
// decline button appears after 2 s (and not after a grant); the continue button goes on to the
// next level.

#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "game/ui/RewardScreen.h"
#include "game/ui/UIScreen.h"

#include <string>

namespace bp {

class ParkingScreen : public UISingletonScreen<ParkingScreen, VideoOfferScreen> {
public:
    engine::Ref<engine::Animator> ParkingAnim;
    engine::Ref<engine::Image> ParkingSpriteRenderer;

    void OnClickGet();
    void OnClickNoThank() {}
    void OnClickContinue();

    int Parking() const { return m_parking; }
    // The picture of `parking` earned pictures (1 to 4): "Parking/img_parking_N_0".
    static std::string PicturePath(int parking);

protected:
    void Start() override;
    void Update() override;

private:
    int m_parking = 1;
};

} // namespace bp
