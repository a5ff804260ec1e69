/*
 * Routes a named event first to the handlers this bus owns, then to the listeners that all buses
 * share. Construction fills the handler table from the marked framework classes; objects add and
 * remove their own marked methods later. Both ways of sending walk the two tables alike and run
 * each receiver inside its own catch, so one failure does not stop the receivers after it.
 */
#include "framework/events/EventManager.h"

#include "engine/core/Log.h"
#include "framework/events/GEventRegistry.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <typeindex>
// The framework layer's handler classes: including them here keeps their marks linked into every
// program that has a bus (a static library drops object files that nothing refers to).
#include "framework/events/TestEvent.h"

namespace bp {

namespace {

void LogFailure(std::string_view type, std::string_view description) {
    engine::Log::Error("Event " + std::string(type) + ": " + std::string(description));
}

// Runs one receiver, so that its failure reaches the log and not the sender.
template <class Call> void Deliver(std::string_view type, Call&& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        LogFailure(type, failure.what());
    } catch (...) {
        LogFailure(type, "unknown failure");
    }
}

// Walks the live list by position and looks it up again for every receiver: a receiver may add or
// remove receivers, or even clear the tables by creating a bus, without invalidating the walk.
template <class Table, class Visit> void Walk(Table& table, std::string_view type, Visit&& visit) {
    // i counts positions in the live list, so a receiver appended during the walk is reached in
    // this same send.
    for (size_t i = 0;; ++i) {
        auto found = table.find(type);
        if (found == table.end() || i >= found->second.size()) return;
        // A copy, because the visit may erase this entry or reallocate the list. For a handler,
        // the copied shared_ptr also keeps the object alive until its call returns.
        auto receiver = found->second[i];
        visit(receiver);
    }
}

} // namespace

EventManager::EventManager() {
    Init();
}

void EventManager::Init() {
    allEvents.clear();
    // This table is static, so creating a second bus also drops the listeners registered through
    // the first; those objects must register again to be called.
    listeners.clear();
    RegisterMarkedClasses(GEventLayer::Framework);
}

void EventManager::RegisterMarkedClasses(std::string_view layer) {
    for (const MarkedClass& marked : GEventRegistry::Classes()) {
        if (marked.Layer != layer) continue;
        for (const GEventAttribute& marker : marked.Markers) {
            // Created inside the marker loop: a class marked with two names gets two separate
            // instances, so member state kept under one name is not seen under the other.
            std::shared_ptr<IEvent> instance = marked.Create();
            if (instance) {
                RegisterEvent(marker.Type, std::move(instance));
            } else {
                engine::Log::Error(marked.Name + " 没有继承IEvent");
            }
        }
    }
}

void EventManager::RegisterEvent(std::string_view eventType, std::shared_ptr<IEvent> e) {
    auto found = allEvents.find(eventType);
    if (found == allEvents.end())
        found = allEvents.emplace(std::string(eventType), HandlerTable::mapped_type{}).first;
    auto& handlers = found->second;
    // Compares pointers, so two instances of one class are both kept.
    if (std::find(handlers.begin(), handlers.end(), e) == handlers.end()) handlers.push_back(std::move(e));
}

void EventManager::RegisterMethods(const std::type_info& type, void* obj) {
    // The lookup is by exact class: methods declared and marked in a base class are not found for
    // an object of a derived class.
    const std::vector<MarkedMethod>* methods = GEventRegistry::MethodsOf(std::type_index(type));
    if (!methods) return;
    for (const MarkedMethod& method : *methods) {
        if (method.ParamCount > 1) continue;
        const int paramNum = static_cast<int>(method.ParamCount);
        for (const GEventMethodAttribute& marker : method.Markers) {
            EventListener listener;
            listener.obj = obj;
            listener.type = marker.Type;
            if (paramNum == 0) {
                listener.funcDelegate = method.Bind(obj);
            } else {
                listener.funcOneParamDelegate = method.BindOneParam(obj);
            }
            auto found = listeners.find(listener.type);
            if (found == listeners.end())
                found = listeners.emplace(listener.type, ListenerTable::mapped_type{}).first;
            auto& list = found->second;
            // Only the form chosen by paramNum is compared. A one-parameter listener already in
            // the list has an empty funcDelegate with a null target, so it does not match a new
            // argument-less one for the same obj.
            bool known = std::any_of(list.begin(), list.end(), [&](const EventListener& other) {
                return other.IsEqual(listener, paramNum);
            });
            if (!known) list.push_back(std::move(listener));
        }
    }
}

void EventManager::UnregisterOwner(void* obj) {
    for (auto& [type, list] : listeners) {
        // Lists may end up empty but their keys stay; a walk in progress over such a list ends at
        // its size check.
        std::erase_if(list, [obj](const EventListener& l) { return l.obj == obj || l.obj == nullptr; });
    }
}

void EventManager::Send(std::string_view type) {
    Walk(allEvents, type, [&](const std::shared_ptr<IEvent>& handler) {
        if (handler) Deliver(type, [&] { handler->Handle(); });
    });
    Walk(listeners, type, [&](const EventListener& listener) {
        Deliver(type, [&] {
            // Thrown inside Deliver, so a listener of the wrong arity becomes one log line and the
            // next listener is still called.
            if (!listener.funcDelegate)
                throw std::invalid_argument("the listener's method takes an argument");
            listener.funcDelegate();
        });
    });
}

void EventManager::SendWith(std::string_view type, const std::any& a) {
    Walk(allEvents, type, [&](const std::shared_ptr<IEvent>& handler) {
        if (handler) Deliver(type, [&] { handler->Handle(a); });
    });
    Walk(listeners, type, [&](const EventListener& listener) {
        Deliver(type, [&] {
            if (!listener.funcOneParamDelegate)
                throw std::invalid_argument("the listener's method takes no argument");
            listener.funcOneParamDelegate(a);
        });
    });
}

std::vector<std::shared_ptr<IEvent>> EventManager::HandlersOf(std::string_view type) const {
    auto found = allEvents.find(type);
    return found == allEvents.end() ? std::vector<std::shared_ptr<IEvent>>{} : found->second;
}

std::vector<EventListener> EventManager::ListenersOf(std::string_view type) {
    auto found = listeners.find(type);
    return found == listeners.end() ? std::vector<EventListener>{} : found->second;
}

} // namespace bp
