#pragma once
// The object templates of the board: buttons (with their three bodies and four arms each),
// blocks, holes, floor tiles, belts and the highlight sweep, and the block and hole models that
// the board loads by path.

#include "engine/core/Template.h"

namespace bp::app {

// Physics layer of the buttons' colliders (the controller's ray cast mask).
inline constexpr int kButtonLayer = 8;

struct BoardTemplates {
    engine::TemplateRef ButtonPusher;
    engine::TemplateRef ButtonDispenser;
    engine::TemplateRef Pushable;
    engine::TemplateRef Consumer;
    engine::TemplateRef Floor;
    engine::TemplateRef Belt;
    engine::TemplateRef HighLight;
};

// Builds the templates and registers the models "BlockSkin/BlockSkin1", "BlockSkin/BlockSkin1Hole1"
// and "BlockSkin/BlockSkin1Hole2" with the resources.
BoardTemplates MakeBoardTemplates();

} // namespace bp::app
