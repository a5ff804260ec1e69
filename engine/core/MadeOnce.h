#pragma once
// A value made by a function the first time it is read (a sound or a picture that need not hold
// up the start), or given outright. Main thread only, like the rest of the engine.

#include <functional>
#include <utility>

namespace engine {

template <class T> class MadeOnce {
public:
    MadeOnce() = default;
    explicit MadeOnce(T value) : m_value(std::move(value)) {}

    // The value is `make`'s answer, made at the first read.
    void Defer(std::function<T()> make) { m_make = std::move(make); }
    bool Made() const { return !m_make; }
    const T& Get() const {
        if (m_make) {
            auto make = std::move(m_make);
            m_make = nullptr;
            m_value = make();
        }
        return m_value;
    }
    // The made value, to change in place.
    T& Edit() {
        Get();
        return m_value;
    }
    // Replaces the value, made or not.
    void Set(T value) {
        m_make = nullptr;
        m_value = std::move(value);
    }

private:
    mutable T m_value{};
    mutable std::function<T()> m_make;
};

} // namespace engine
