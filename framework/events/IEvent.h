#pragma once
// A handler of the event bus: an object that handles one or more named events, with or without
// an argument of any type.

#include <any>

namespace bp {

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual void Handle() = 0;
    virtual void Handle(const std::any& a) = 0;
};

} // namespace bp
