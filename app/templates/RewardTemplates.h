#pragma once
// The reward screens, built by code: the car offer (SkinReward), the coin offer (CoinReward, with
// its big coin, flying coins and a coin counter of its own) and the parking offer
// (ParkingScreen); and the pictures they show: each car's picture "Skin/PeopleSkinUI/SkinNN"
// and the four parking pictures "Parking/img_parking_N_0", drawn from the game's own models; and
// the canvas of the moment a grant shows itself (GrantCelebration).

#include "engine/core/Template.h"
#include "engine/engine_fwd.h"

namespace bp::app {

struct RewardTemplates {
    engine::TemplateRef SkinReward;
    engine::TemplateRef CoinReward;
    engine::TemplateRef ParkingScreen;
};

// Also registers the pictures (drawn when first shown).
RewardTemplates MakeRewardTemplates();

// The grant's celebration on a canvas of its own, above the screens and below the ads and pause.
void BuildGrantCelebration(engine::Scene& scene);

} // namespace bp::app
