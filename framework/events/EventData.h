#pragma once
// Arguments carried by events: an empty base and the recharge payload.

#include <string>

namespace bp {

struct EventData {
    virtual ~EventData() = default;
};

struct RechargeEventData : EventData {
    std::string identifier;
};

} // namespace bp
