/*
 * Writes one fixed log line on every run, keeping no state.
 */
#include "framework/events/TestEvent.h"

#include "engine/core/Log.h"

namespace bp {

void TestEvent::Run() {
    engine::Log::Info("test");
}

} // namespace bp
