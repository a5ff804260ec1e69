#pragma once
// Bases of the pop-up screens that the screen manager instantiates into its pop-up layer.
//
// UIScreen is the common base: a component on the root object of a pop-up, with nothing of its
// own. A pop-up lives under UIManager::Popup until it destroys itself or the next phase layout
// (hall, game, result) clears the layer.
//
// UISingletonScreen<T> adds one static Instance per concrete screen class T (the managers' scene
// singleton): set when a copy of the screen is created, cleared when that copy is destroyed. It
// does not refuse a second copy, the latest takes over: the manager's Show operations test
// Instance() first, so repeated requests never stack two.
// A screen built on it that overrides Awake or OnDestroy calls the base's first.
//
//     class ShopScreen : public UISingletonScreen<ShopScreen> { ... };
//     if (!ShopScreen::Instance()) engine::Instantiate(shopTemplate, manager->Popup.Get());

#include "engine/core/Component.h"
#include "framework/core/SceneSingleton.h"

namespace bp {

class UIScreen : public engine::Component {};

// `Base` is UIScreen or a screen base of its own (the reward screens').
template <class T, class Base = UIScreen> class UISingletonScreen : public SceneSingleton<T, Base> {
protected:
    void Awake() override { this->TakeInstance(); }
};

} // namespace bp
