#pragma once
// The building blocks of the screens' templates: rectangle nodes placed by anchor, pictures,
// labels, buttons with a face, a lip and an optional icon and caption, veils and cards. The
// templates of every screen and panel are built from these, so they look like one game.

#include "app/art/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"
#include "engine/ui/Button.h"

#include <string>

namespace bp::app {

// Canvas geometry: anchors as fractions of the parent, positions and sizes in canvas units.
inline const engine::Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f};
inline const engine::Vector2 kTopLeft{0, 1}, kTopRight{1, 1};

engine::GameObject* Node(engine::Transform* parent, const char* name);
engine::GameObject* Node(engine::GameObject& parent, const char* name);
engine::RectTransform* Rect(engine::GameObject* obj);
engine::GameObject* Placed(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size);
engine::GameObject* Stretched(engine::GameObject& parent, const char* name);

engine::Image* AddImage(engine::GameObject* obj, SpritePtr sprite, engine::Color color, bool raycast = false);
engine::Label* AddLabel(engine::GameObject* obj, std::string text, int size, engine::Color color,
                        bool bold = true);
engine::Label* TextNode(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                        engine::Vector2 pos, engine::Vector2 size, std::string text, int fontSize,
                        engine::Color color, bool bold = true);

// A button: a tinted panel or disc that catches the touch, an optional white icon and an
// optional caption on it. Icon and caption sit side by side when both are given.
struct ButtonStyle {
    engine::Color Fill;
    Icon Glyph = Icon::Play;
    bool HasIcon = false;
    std::string Caption = {};
    int FontSize = 40;
    engine::Color Ink = engine::Color::White();
};

engine::Button* MakeButton(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size, const ButtonStyle& style);

// A click on `button` calls `handler` on `target` while the target stands; once it is destroyed
// the click does nothing.
template <class T> void Bind(engine::Button* button, T* target, void (T::*handler)()) {
    engine::Ref<T> self = target;
    button->OnClick.AddListener([self, handler] {
        if (self) (self.Get()->*handler)();
    });
}

// A full-screen veil that catches every touch, so nothing behind a pop-up is reached.
engine::Image* Veil(engine::GameObject& root, engine::Color color);
// A card centred on the screen: a soft shadow and the panel.
engine::GameObject* Card(engine::GameObject& root, engine::Vector2 size, float y = 0);

} // namespace bp::app
