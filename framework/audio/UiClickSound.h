#pragma once
// The soft click every UI button gives: while enabled it plays one clip through the audio
// manager on each button click, so the sound switch (the listener volume) governs it as it does
// every other sound.

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace bp {

class UiClickSound : public engine::Component {
public:
    // Scene values.
    std::string ClipName = "ui_click";
    float Volume = 0.6f;

    // A scene torn down whole calls no lifecycle moments: the listener goes with the component.
    ~UiClickSound() override { Unsubscribe(); }

protected:
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }

private:
    void Unsubscribe();

    engine::UIEvent<>::ListenerId m_listener = 0;
};

} // namespace bp
