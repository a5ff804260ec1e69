/*
 * Builds the store address anew for each event and logs a warning when opening fails.
 */
#include "framework/events/RateEvent.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace bp {

void RateEvent::Run() {
    const std::string url = StorePageUrl();
    if (!engine::Device::OpenURL(url)) engine::Log::Warning("Rate: could not open " + url);
}

} // namespace bp
