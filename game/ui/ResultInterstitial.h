#pragma once
// The result screens' way on (and the coin offer's decline): straight away when no interstitial
// is allowed, else after one (whatever its outcome); a shown one is recorded with the scheduler
// and reported for the level.
// `then` runs only while `screen` still stands: once play went on without it, its step is stale.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace bp {

void AfterResultInterstitial(engine::Component* screen, std::function<void()> then);

} // namespace bp
