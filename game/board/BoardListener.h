#pragma once
// What the board tells the one who plays it (the game controller): the board knows nothing above
// itself and reports through this interface alone. Every event has an empty default, so a listener
// takes the events it needs and a new event costs the others nothing.

#include "game/board/LevelData.h"

namespace bp {

class ButtonPusherView;

class BoardListener {
public:
    virtual ~BoardListener() = default;

    // A layout is about to be built: the board has cancelled the old level's pending failure
    // report, and the old level's objects still stand.
    virtual void OnBoardLoading(const LevelData& /*level*/) {}
    // The player let go of a button, before it fires; `pushUnderWay` tells whether a push or a
    // dispense was still running at that moment.
    virtual void OnButtonReleased(const ButtonPusherView& /*button*/, bool /*pushUnderWay*/) {}
    // Every hole is full.
    virtual void OnBoardWon() {}
    // Nothing can move any more while some block lies outside the holes (reported 1 s after the
    // board found itself stuck).
    virtual void OnBoardLost() {}
    // A block came to rest on a belt and is carried on (true); a block came to rest on the plain
    // floor, or dropped into a hole while no block is left on a belt (false).
    virtual void OnBeltsRunning(bool /*running*/) {}
};

} // namespace bp
