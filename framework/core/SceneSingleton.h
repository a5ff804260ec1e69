#pragma once
// The one live copy of a scene component class T, reached through a static Instance: claimed when a
// copy is created, given up when that copy is destroyed. The scene-wide managers keep the first
// copy (a later one destroys its own object); the pop-up screens and the audio manager let the
// latest copy take over.
//
//     class BannerAd : public SceneSingleton<BannerAd> { ... };  // claims in Awake, releases in OnDestroy
//     void Ads::Awake() { if (!ClaimInstance()) return; Init(); ... }  // a manager with work of its own
//     template <class T> class UISingletonScreen : public SceneSingleton<T, UIScreen> { ... };
//
// The second argument is the component class to build on (engine::Component unless given).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace bp {

// How long the claiming copy's object lives: as long as the app, or until the next scene loads.
enum class InstanceLifetime { App, Scene };

template <class T, class Base = engine::Component> class SceneSingleton : public Base {
public:
    // The live instance, or null before the first claim and after it was destroyed.
    static T* Instance() { return s_instance.Get(); }

protected:
    // The first copy becomes the instance (its object survives scene loads for an app-wide one);
    // a later copy destroys its own object and answers false, so its Awake goes no further.
    bool ClaimInstance(InstanceLifetime lifetime = InstanceLifetime::App) {
        if (s_instance) {
            engine::Destroy(this->GetGameObject());
            return false;
        }
        s_instance = Self();
        if (lifetime == InstanceLifetime::App) this->GetGameObject()->DontDestroyOnLoad();
        return true;
    }

    // This copy becomes the instance, in place of any earlier one.
    void TakeInstance() { s_instance = Self(); }

    bool IsInstance() const { return s_instance.Get() == static_cast<const T*>(this); }

    // Only the instance empties the slot: a destroyed duplicate leaves the first copy in it.
    void ReleaseInstance() {
        if (IsInstance()) s_instance.Reset();
    }

    void Awake() override { ClaimInstance(); }
    void OnDestroy() override { ReleaseInstance(); }

private:
    T* Self() { return static_cast<T*>(this); }

    static inline engine::Ref<T> s_instance;
};

} // namespace bp
