#pragma once
// The short moment a grant shows itself: a card with the picture of what was granted (the car,
// the coins, the parking lot) and a word that it is the player's pops in over the game, sparks
// fly out around it, and it fades after a moment. It counts real time (it runs on while the
// pause or an ad holds game time), takes no touch, and lives on a canvas of its own, so it stays
// while a reward screen gives way to the next level.

#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "framework/core/SceneSingleton.h"

#include <memory>
#include <string>
#include <vector>

namespace bp {

class GrantCelebration : public SceneSingleton<GrantCelebration> {
public:
    static constexpr float kLength = 1.8f; // seconds on screen
    static constexpr const char* kNewCar = "New car unlocked!";

    // Scene references: the card (hidden between celebrations), its group (for the fade), the
    // word, the picture in its frame (hidden when there is none), and the sparks that fly out
    // from the card's middle.
    engine::Ref<engine::GameObject> Card;
    engine::Ref<engine::CanvasGroup> Group;
    engine::Ref<engine::Label> Title;
    engine::Ref<engine::Image> Picture;
    engine::Ref<engine::GameObject> PictureFrame;
    std::vector<engine::Ref<engine::RectTransform>> Sparks;

    // On the live celebration, if there is one; a second grant restarts it with its own word.
    static void Celebrate(const std::string& title, std::shared_ptr<const engine::Sprite> picture);
    bool IsShowing() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const std::string& title, std::shared_ptr<const engine::Sprite> picture);
    double m_startedAt = -1; // real time; below 0 while hidden
};

} // namespace bp
