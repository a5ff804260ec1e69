#pragma once
// Bases of the bus handlers: AEvent<> handles events without an argument, AEvent<A> events whose
// argument is an A. Delivery of the other kind fails, and the bus logs the failure.

#include "framework/events/IEvent.h"

#include <any>
#include <stdexcept>

namespace bp {

template <class A = void> class AEvent : public IEvent {
public:
    void Handle() override { throw std::logic_error("not implemented"); }
    // An argument of another type fails as an invalid conversion (std::bad_any_cast).
    void Handle(const std::any& a) override { Run(std::any_cast<const A&>(a)); }

protected:
    virtual void Run(const A& a) = 0;
};

template <> class AEvent<void> : public IEvent {
public:
    void Handle() override { Run(); }
    void Handle(const std::any&) override { throw std::logic_error("not implemented"); }

protected:
    virtual void Run() = 0;
};

} // namespace bp
