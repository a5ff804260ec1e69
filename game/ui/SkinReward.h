#pragma once
// The skin offer after a won level: watching a rewarded video unlocks the offered car and makes
// it the car in use; declining, or a video closed early, grants nothing. Either way the screen
// closes and the next level starts; a video that no network served keeps the screen with a
// notice. One grant per watched video: a second tap while a request runs does nothing.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/engine_fwd.h"
#include "game/ui/RewardScreen.h"
#include "game/ui/UIScreen.h"

#include <string>

namespace bp {

class SkinReward : public UISingletonScreen<SkinReward, RewardScreen> {
public:
    engine::Ref<engine::Label> LevelText;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::GameObject> BtnCancel;
    engine::Ref<engine::GameObject> NetworkFail;

    void Setup(int skinId);
    void OnClickUse();
    void OnClickCancel();
    // Removes the screen and starts the next level.
    void Close();

    int SkinId() const { return m_skinId; }
    // The offered car's picture: "Skin/PeopleSkinUI/SkinNN", NN its two-digit id.
    static std::string IconPath(int skinId);

protected:
    void Start() override;

private:
    void Grant();
    engine::Routine GrantCo(int level);
    engine::Routine CloseCo(double realSeconds);

    int m_skinId = 0;
    bool m_closing = false;
};

} // namespace bp
