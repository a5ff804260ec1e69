#pragma once
// One registration of one marked method of one object for one event name, and the two callback
// forms a listener method can take.

#include "framework/core/Callback.h"

#include <any>
#include <string>

namespace bp {

using EventDelegate = Callback<>;
using EventOneParamDelegate = Callback<const std::any&>;

class EventListener {
public:
    // The owner whose method is called; compared by identity only.
    void* obj = nullptr;
    std::string type;
    // Exactly one of the two is set, after the method's parameter count.
    EventDelegate funcDelegate;
    EventOneParamDelegate funcOneParamDelegate;

    // Same owner, same name and, for paramNum 1, equal one-argument callbacks or, for paramNum 0,
    // equal argument-less callbacks; false for any other paramNum.
    bool IsEqual(const EventListener& l, int paramNum) const;
};

} // namespace bp
