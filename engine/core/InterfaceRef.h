#pragma once
// A weak reference to an interface that a scene object implements: a lower layer holds its
// listener through one, and the listener's death turns it null as it does a Ref.

#include "engine/core/Object.h"

#include <type_traits>

namespace engine {

template <class I> class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    template <class T>
    requires(std::is_base_of_v<Object, T>&& std::is_convertible_v<T*, I*>) InterfaceRef(T* target)
        : m_object(target), m_interface(target) {}

    // The interface while its object lives; null before, and once the object was destroyed.
    I* Get() const { return m_object ? m_interface : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<Object> m_object;
    I* m_interface = nullptr;
};

} // namespace engine
