#pragma once
// The game's named handlers that do nothing yet: they reserve their event names for features to
// come. They belong to the game layer, so a new bus does not register them.

#include "framework/events/AEvent.h"
#include "framework/events/GEventRegistry.h"

namespace bp {

class StartGameSoloEvent : public AEvent<> {
public:
    BP_GEVENT_CLASS(StartGameSoloEvent, GEventLayer::Game, "StartGameSolo");

protected:
    void Run() override {}
};

class StartGameVersusEvent : public AEvent<> {
public:
    BP_GEVENT_CLASS(StartGameVersusEvent, GEventLayer::Game, "StartGameVersus");

protected:
    void Run() override {}
};

class GotoShopEvent : public AEvent<> {
public:
    BP_GEVENT_CLASS(GotoShopEvent, GEventLayer::Game, "GotoShop");

protected:
    void Run() override {}
};

class ShowRankEvent : public AEvent<> {
public:
    BP_GEVENT_CLASS(ShowRankEvent, GEventLayer::Game, "ShowRank");

protected:
    void Run() override {}
};

} // namespace bp
