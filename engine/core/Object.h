#pragma once
// Base of everything that lives in a scene, and Ref<T>: the weak reference through which the
// game refers to scene objects. A Ref turns false once its object has really been destroyed.

#include "engine/core/Assert.h"

#include <cstddef>
#include <memory>

namespace engine {

class Object {
public:
    struct Handle {
        Object* Target;
    };

    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (m_handle) m_handle->Target = nullptr;
    }

    const std::shared_ptr<Handle>& GetHandle() const {
        if (!m_handle) m_handle = std::make_shared<Handle>(Handle{const_cast<Object*>(this)});
        return m_handle;
    }

private:
    mutable std::shared_ptr<Handle> m_handle;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_handle(target ? static_cast<const Object*>(target)->GetHandle() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return m_handle && m_handle->Target ? static_cast<T*>(m_handle->Target) : nullptr; }
    // Reaching through a null Ref, or one whose object died, is a fault of the caller: test the
    // Ref first where the object may be gone.
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset() { m_handle.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Live() const {
        T* target = Get();
        BP_ASSERT(target, "reached through a null or dead Ref");
        return target;
    }

    std::shared_ptr<Object::Handle> m_handle;
};

// Whether a pointer names a live object (the "live instance" test): a null Ref or one whose
// object was destroyed answers false.
template <class T> bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

} // namespace engine
