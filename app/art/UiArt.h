#pragma once
// The pictures of the screens, drawn by code: rounded panels and pills, round buttons, the
// HUD's icons (pause, settings, reset, skin, video, sound, vibration, close, play), the coin,
// and the happy and sad faces of the result screens. Icons are white on clear, so an image's
// colour tints them; panels are white too; faces and the coin carry their own colours.
// The screens' colours sit beside the board's, so the UI reads as part of the same game.

#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace bp::app {

struct UiPalette {
    engine::Color Ink;       // dark text and icons on light surfaces
    engine::Color Panel;     // cards of the pop-ups
    engine::Color Dim;       // the veil over the board behind a pop-up
    engine::Color Primary;   // the main action (next, restart)
    engine::Color Secondary; // round HUD buttons
    engine::Color Video;     // actions behind a rewarded video (skip, revive)
    engine::Color Warning;   // the network notice
    engine::Color BarTrack;  // the progress bar's empty part
    engine::Color BarFill;   // its filled part
    engine::Color LightText; // text on dark or coloured surfaces
};

const UiPalette& ScreenPalette();

// Relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21, as text
// legibility is measured): the palettes are held to it.
float RelativeLuminance(const engine::Color& c);
float ContrastRatio(const engine::Color& a, const engine::Color& b);

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// A white rounded rectangle of the given size in canvas pixels (drawn at that resolution, when
// first shown or by DrawPicturesUnder ahead of that; the icons likewise).
SpritePtr RoundedRectSprite(int width, int height, float radius);
SpritePtr CircleSprite(int diameter);

enum class Icon {
    Pause,
    Settings,
    Reset,
    Skin,
    Video,
    SoundOn,
    SoundOff,
    VibrateOn,
    VibrateOff,
    Close,
    Play,
    Finger,
    Lock,
    ArrowLeft,
    ArrowRight,
    Undo
};
SpritePtr IconSprite(Icon icon);
SpritePtr CoinSprite();
// Happy faces for the success screen, sad ones for the fail screen.
std::vector<SpritePtr> HappyFaces();
std::vector<SpritePtr> SadFaces();

} // namespace bp::app
