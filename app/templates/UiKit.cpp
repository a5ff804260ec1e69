#include "app/templates/UiKit.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace bp::app {

using namespace engine;

GameObject* Node(Transform* parent, const char* name) {
    return parent->GetGameObject()->GetScene()->CreateObject<RectTransform>(name, parent);
}
GameObject* Node(GameObject& parent, const char* name) {
    return Node(parent.GetTransform(), name);
}
// The cast is unchecked, so pass only objects whose transform is a RectTransform, as Node makes
// them.
RectTransform* Rect(GameObject* obj) {
    return static_cast<RectTransform*>(obj->GetTransform());
}
GameObject* Placed(GameObject& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* obj = Node(parent, name);
    Rect(obj)->Place(anchor, pos, size);
    return obj;
}
GameObject* Stretched(GameObject& parent, const char* name) {
    GameObject* obj = Node(parent, name);
    Rect(obj)->Stretch();
    return obj;
}

ShapeLayout* InLandscape(GameObject* obj, const ShapeLayout::Placement& place, SpritePtr sprite) {
    auto* layout = obj->GetComponent<ShapeLayout>();
    if (!layout) layout = obj->AddComponent<ShapeLayout>();
    layout->SetLandscape(place, std::move(sprite));
    return layout;
}
ShapeLayout* InLandscape(GameObject* obj, Vector2 anchor, Vector2 pos, Vector2 size) {
    return InLandscape(obj, ShapeLayout::Placement::At(anchor, pos, size));
}
ShapeLayout::Placement Column(float side, float width) {
    return {.AnchorMin = {side, 0}, .AnchorMax = {side, 1}, .Pivot = {side, 0.5f}, .Size = {width, 0}};
}

Image* AddImage(GameObject* obj, SpritePtr sprite, Color color, bool raycast) {
    auto* image = obj->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->RaycastTarget = raycast;
    return image;
}

Label* AddLabel(GameObject* obj, std::string text, int size, Color color, bool bold) {
    auto* label = obj->AddComponent<Label>();
    label->SetText(std::move(text));
    label->FontSize = size;
    label->Bold = bold;
    label->SetColor(color);
    // Text never takes the touch, so a caption leaves it to the button beneath.
    label->RaycastTarget = false;
    return label;
}

Label* TextNode(GameObject& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
                std::string text, int fontSize, Color color, bool bold) {
    return AddLabel(Placed(parent, name, anchor, pos, size), std::move(text), fontSize, color, bold);
}

Button* MakeButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
                   const ButtonStyle& style) {
    GameObject* obj = Placed(parent, name, anchor, pos, size);
    // A square button with a caption takes the other branch, where a corner radius of half the
    // height still rounds its ends fully.
    const bool round = size.x == size.y && style.Caption.empty();
    SpritePtr shape =
        round ? CircleSprite(int(size.x)) : RoundedRectSprite(int(size.x), int(size.y), size.y * 0.5f);
    // A darker lip under the face gives the button depth.
    GameObject* lip = Placed(*obj, "Lip", kCentre, {0, -6}, size);
    AddImage(lip, shape,
             Color(style.Fill.r * 0.72f, style.Fill.g * 0.72f, style.Fill.b * 0.72f, style.Fill.a));
    GameObject* face = Stretched(*obj, "Face");
    AddImage(face, shape, style.Fill);
    // The touch lands on this clear image on the button's own object. Lip, face, icon and caption
    // all have raycasts off, so none of them intercepts it.
    auto* hit = obj->AddComponent<Image>();
    hit->SetColor(Color::Clear());
    auto* button = obj->AddComponent<Button>();
    button->TargetGraphic = face->GetComponent<Image>();
    float iconSize = std::min(size.y * 0.62f, 84.f);
    // Icon and caption as one group centred on the button (the caption's width estimated from
    // its font size: bold DejaVu runs about 0.62 em a character).
    const float gap = 16;
    // The estimate is capped by the room left after 32 units of margin and the icon with its gap.
    // A 400 by 120 button with an icon and "PLAY" at size 40 gives an icon of 74.4, text of 107.2
    // and a group of 197.6; the icon's centre lands at -61.6 and the text's at 45.2, leaving
    // exactly the gap between them.
    float textWidth = std::min(size.x - 32 - (style.HasIcon ? iconSize + gap : 0),
                               0.62f * float(style.FontSize) * float(style.Caption.size()) + 8);
    float group = (style.HasIcon ? iconSize : 0) + (style.Caption.empty() ? 0 : textWidth) +
                  (style.HasIcon && !style.Caption.empty() ? gap : 0);
    if (style.HasIcon)
        AddImage(Placed(*obj, "Icon", kCentre, {-group / 2 + iconSize / 2, 2}, {iconSize, iconSize}),
                 IconSprite(style.Glyph), style.Ink);
    if (!style.Caption.empty())
        TextNode(*obj, "Label", kCentre, {group / 2 - textWidth / 2, 2}, {textWidth, size.y}, style.Caption,
                 style.FontSize, style.Ink);
    return button;
}

Image* Veil(GameObject& root, Color color) {
    auto* image = root.AddComponent<Image>();
    image->SetColor(color);
    return image;
}

// Content belongs on the returned card, beside the shadow and panel. The shadow has the panel's
// size and sits 10 units lower, so it shows along the bottom edge.
GameObject* Card(GameObject& root, Vector2 size, float y) {
    GameObject* card = Placed(root, "Card", kCentre, {0, y}, size);
    const UiPalette& ui = ScreenPalette();
    AddImage(Placed(*card, "Shadow", kCentre, {0, -10}, size),
             RoundedRectSprite(int(size.x), int(size.y), 44.f), Color(0, 0, 0, 0.25f));
    AddImage(Stretched(*card, "Panel"), RoundedRectSprite(int(size.x), int(size.y), 44.f), ui.Panel);
    return card;
}

void CardInLandscape(GameObject* card, Vector2 size, float y) {
    InLandscape(card, kCentre, {0, y}, size);
    const SpritePtr panel = RoundedRectSprite(int(size.x), int(size.y), 44.f);
    InLandscape(card->GetTransform()->Find("Shadow")->GetGameObject(),
                ShapeLayout::Placement::At(kCentre, {0, -10}, size), panel);
    InLandscape(card->GetTransform()->Find("Panel")->GetGameObject(), ShapeLayout::Placement::Stretch(),
                panel);
}

} // namespace bp::app
