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
#include "engine/ui/ShapeLayout.h"

#include <string>

namespace bp::app {

// Canvas geometry: anchors as fractions of the parent, positions and sizes in canvas units.
inline const engine::Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f};
inline const engine::Vector2 kTopLeft{0, 1}, kTopRight{1, 1};
// A pop-up's card on a landscape screen (720 canvas units high): two columns, the picture in the
// left one, the words and buttons in the right one, at these distances from the middle. As tall
// as the success card, which the reward screens open over; both stand clear of the banner strip.
inline const engine::Vector2 kWideCard{1040, 650};
constexpr float kWideLeft = -260, kWideRight = 260, kWideCardY = 26;

engine::GameObject* Node(engine::Transform* parent, const char* name);
engine::GameObject* Node(engine::GameObject& parent, const char* name);
engine::RectTransform* Rect(engine::GameObject* obj);
engine::GameObject* Placed(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size);
engine::GameObject* Stretched(engine::GameObject& parent, const char* name);

// Where an element lies on a landscape screen (its place as built is the portrait one), and the
// picture its image takes there.
engine::ShapeLayout* InLandscape(engine::GameObject* obj, const engine::ShapeLayout::Placement& place,
                                 SpritePtr sprite = nullptr);
engine::ShapeLayout* InLandscape(engine::GameObject* obj, engine::Vector2 anchor, engine::Vector2 pos,
                                 engine::Vector2 size);
// A rectangle along one whole edge of its parent: a column `width` wide at the left (side 0) or
// right (side 1) edge.
engine::ShapeLayout::Placement Column(float side, float width);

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
// The card's size and height on a landscape screen (a card taller than the screen is laid out
// wider there, its picture beside its words and buttons).
void CardInLandscape(engine::GameObject* card, engine::Vector2 size, float y = kWideCardY);

} // namespace bp::app
