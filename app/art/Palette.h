#pragma once
// The board's colours in one place. Pieces differ in brightness and shape, not only in hue, so a
// colour-blind player still reads the board: dark pits, light floor, mid-bright blocks, bright caps
// on darker bases, grey belts with moving arrows.

#include "engine/math/Vector.h"

namespace bp::app {

struct Palette {
    engine::Color Background;   // the camera's clear colour
    engine::Color Ground;       // the plane under the board
    engine::Color Floor;        // floor tiles (the lightest surface)
    engine::Color Block;        // blocks (mid-bright, warm)
    engine::Color HolePit;      // inside a hole (the darkest surface)
    engine::Color HoleRim;      // the frame around a hole's opening
    engine::Color BeltFrame;    // the belt's body
    engine::Color BeltStripeA;  // the belt's arrows
    engine::Color BeltStripeB;  // the band between them
    engine::Color ButtonBase;   // a button's housing (darker than its cap)
    engine::Color PusherCap;    // the cap of a button that only pushes
    engine::Color DispenserCap; // the cap of a button that also dispenses blocks
    engine::Color Arm;          // pusher arm plates
    engine::Color Extender;     // the rods behind them
    engine::Color CounterText;  // the dispenser's charge counter
    engine::Color Spark;        // fill effects
    engine::Color ConfettiA, ConfettiB;
    engine::Color PushMark;      // chevrons on a cap: a chevron per cell an arm pushes
    engine::Color DispenseArrow; // a dispenser's ways out (the blocks' colour: blocks come out there)
    engine::Color PipEmpty;      // a hole's capacity mark still to fill (light on the dark rim)
    engine::Color PipFull;       // ... and one filled by a block
};

const Palette& BoardPalette();

} // namespace bp::app
