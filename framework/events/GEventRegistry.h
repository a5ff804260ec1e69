#pragma once
// How handler classes and listener methods are marked with event names. The marks are gathered
// in a static registry when the program starts; the bus reads it when it is created (handler
// classes) and when an object registers (listener methods).
//
//   class TestEvent : public AEvent<> {
//   public:
//       BP_GEVENT_CLASS(TestEvent, GEventLayer::Framework, "EventName.Test");
//       ...
//   };
//
//   class CoinLabel : public engine::Component {
//       void OnCoinChanged(const std::any& eventData);
//       BP_GEVENT_METHOD(CoinLabel, OnCoinChanged, EventName::CoinChanged);
//   };
//
// A listener method takes no parameter or one: std::any, or a type that the event's argument must
// have exactly. A marked method with more parameters is ignored.

#include "framework/events/EventListener.h"
#include "framework/events/IEvent.h"

#include <any>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace bp {

// The layer a handler class belongs to; a new bus registers the framework layer's handlers only.
struct GEventLayer {
    static constexpr std::string_view Framework = "framework";
    static constexpr std::string_view Game = "game";
};

// Marks a handler class with an event name; a class may carry several.
struct GEventAttribute {
    std::string Type;
};

// Marks a listener method with an event name; a method may carry several.
struct GEventMethodAttribute {
    std::string Type;
};

struct MarkedClass {
    std::string Layer;
    std::string Name;
    std::vector<GEventAttribute> Markers;
    // A new instance; empty when the class is not an IEvent (the instance is still built).
    std::shared_ptr<IEvent> (*Create)() = nullptr;
};

struct MarkedMethod {
    std::string Name;
    std::size_t ParamCount = 0;
    std::vector<GEventMethodAttribute> Markers;
    // The method bound to an object of its class; set after ParamCount (0 or 1).
    EventDelegate (*Bind)(void* target) = nullptr;
    EventOneParamDelegate (*BindOneParam)(void* target) = nullptr;
};

class GEventRegistry {
public:
    // In the order the marks were made.
    static const std::vector<MarkedClass>& Classes();
    // The marked methods declared by the class `type`; null when it has none.
    static const std::vector<MarkedMethod>* MethodsOf(std::type_index type);

    template <class T>
    static bool MarkClass(std::string_view name, std::string_view layer,
                          std::initializer_list<std::string_view> types);
    template <auto Method>
    static bool MarkMethod(std::string_view name, std::initializer_list<std::string_view> types);

private:
    static void Add(MarkedClass marked);
    static void Add(std::type_index type, MarkedMethod marked);
};

namespace detail {

template <class T> std::shared_ptr<IEvent> CreateMarked() {
    auto instance = std::make_shared<T>();
    if constexpr (std::is_base_of_v<IEvent, T>) {
        return instance;
    } else {
        return nullptr;
    }
}

template <auto Method, class Class, class... Params> struct ListenerBinder {
    static EventDelegate Bind(void* target) {
        return EventDelegate(target, &CallbackOp<Method>::Tag,
                             [](void* t) { (static_cast<Class*>(t)->*Method)(); });
    }

    static EventOneParamDelegate BindOneParam(void* target) {
        return EventOneParamDelegate(target, &CallbackOp<Method>::Tag, [](void* t, const std::any& a) {
            using P = std::tuple_element_t<0, std::tuple<Params...>>;
            using D = std::remove_cvref_t<P>;
            if constexpr (std::is_same_v<D, std::any>) {
                (static_cast<Class*>(t)->*Method)(a);
            } else if constexpr (std::is_lvalue_reference_v<P> &&
                                 !std::is_const_v<std::remove_reference_t<P>>) {
                D copy = std::any_cast<const D&>(a);
                (static_cast<Class*>(t)->*Method)(copy);
            } else {
                (static_cast<Class*>(t)->*Method)(std::any_cast<const D&>(a));
            }
        });
    }
};

template <auto Method, class M> struct ListenerMethod;
template <auto Method, class C, class R, bool NE, class... A>
struct ListenerMethod<Method, R (C::*)(A...) noexcept(NE)> : ListenerBinder<Method, C, A...> {
    using Class = C;
    static constexpr std::size_t Arity = sizeof...(A);
};
template <auto Method, class C, class R, bool NE, class... A>
struct ListenerMethod<Method, R (C::*)(A...) const noexcept(NE)> : ListenerBinder<Method, const C, A...> {
    using Class = C;
    static constexpr std::size_t Arity = sizeof...(A);
};

} // namespace detail

template <class T>
bool GEventRegistry::MarkClass(std::string_view name, std::string_view layer,
                               std::initializer_list<std::string_view> types) {
    MarkedClass marked{std::string(layer), std::string(name), {}, &detail::CreateMarked<T>};
    for (std::string_view type : types)
        marked.Markers.push_back({std::string(type)});
    Add(std::move(marked));
    return true;
}

template <auto Method>
bool GEventRegistry::MarkMethod(std::string_view name, std::initializer_list<std::string_view> types) {
    using Info = detail::ListenerMethod<Method, decltype(Method)>;
    MarkedMethod marked;
    marked.Name = name;
    marked.ParamCount = Info::Arity;
    for (std::string_view type : types)
        marked.Markers.push_back({std::string(type)});
    if constexpr (Info::Arity == 0) marked.Bind = &Info::Bind;
    if constexpr (Info::Arity == 1) marked.BindOneParam = &Info::BindOneParam;
    Add(std::type_index(typeid(typename Info::Class)), std::move(marked));
    return true;
}

} // namespace bp

// Inside a handler class's definition: marks the class with one or more event names.
#define BP_GEVENT_CLASS(Class, layer, ...)                                                                   \
    inline static const bool bpGEventClassMarks =                                                            \
        ::bp::GEventRegistry::MarkClass<Class>(#Class, layer, {__VA_ARGS__})

// Inside a class's definition, after the method: marks the method with one or more event names.
#define BP_GEVENT_METHOD(Class, Method, ...)                                                                 \
    inline static const bool bpGEventMethodMarks_##Method =                                                  \
        ::bp::GEventRegistry::MarkMethod<&Class::Method>(#Method, {__VA_ARGS__})
