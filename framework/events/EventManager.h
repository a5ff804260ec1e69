#pragma once
// The event bus: delivers named events to handlers (objects of the marked handler classes,
// registered when the bus is created) and to listeners (marked methods of objects that register
// themselves). Every failure while delivering is caught and logged; the sender never sees it.

#include "framework/events/EventListener.h"
#include "framework/events/IEvent.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace bp {

class EventManager {
public:
    EventManager();

    // Forgets every handler of this bus and every listener of every bus, then registers the
    // framework layer's marked handler classes.
    void Init();

    // Builds one instance of each marked class of `layer` per marker and registers it under the
    // marker's name; a marked class that is not an IEvent is logged and skipped.
    void RegisterMarkedClasses(std::string_view layer);

    // Adds e under eventType unless that same object is there already.
    void RegisterEvent(std::string_view eventType, std::shared_ptr<IEvent> e);

    // Registers every marked method of obj's class as a listener; registering again adds nothing.
    template <class T> void Register(T& obj) { RegisterMethods(typeid(obj), Identity(obj)); }
    // Removes obj's listeners (and any without an owner) for every name.
    template <class T> void Unregister(T& obj) { UnregisterOwner(Identity(obj)); }

    void Send(std::string_view type);
    template <class A> void Send(std::string_view type, A&& a) {
        SendWith(type, std::any(std::forward<A>(a)));
    }

    // The handlers registered under type, in order.
    std::vector<std::shared_ptr<IEvent>> HandlersOf(std::string_view type) const;
    // The listeners registered under type, in order (shared by all buses).
    static std::vector<EventListener> ListenersOf(std::string_view type);

private:
    // An object is identified by the address of its most-derived object, so registering through
    // a base reference and unregistering through another finds the same owner.
    template <class T> static void* Identity(T& obj) {
        using U = std::remove_const_t<T>;
        U& object = const_cast<U&>(obj);
        if constexpr (std::is_polymorphic_v<U>) {
            return dynamic_cast<void*>(&object);
        } else {
            return static_cast<void*>(&object);
        }
    }

    void RegisterMethods(const std::type_info& type, void* obj);
    void UnregisterOwner(void* obj);
    void SendWith(std::string_view type, const std::any& a);

    using HandlerTable = std::map<std::string, std::vector<std::shared_ptr<IEvent>>, std::less<>>;
    using ListenerTable = std::map<std::string, std::vector<EventListener>, std::less<>>;

    HandlerTable allEvents;
    static inline ListenerTable listeners;
};

} // namespace bp
