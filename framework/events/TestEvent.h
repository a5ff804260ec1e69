#pragma once
// The framework's own handler: answers "EventName.Test" with a log line, to check that a bus
// delivers.

#include "framework/events/AEvent.h"
#include "framework/events/GEventRegistry.h"

namespace bp {

class TestEvent : public AEvent<> {
public:
    BP_GEVENT_CLASS(TestEvent, GEventLayer::Framework, "EventName.Test");

protected:
    void Run() override;
};

} // namespace bp
