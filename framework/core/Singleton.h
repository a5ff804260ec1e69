#pragma once
// One slot per type: Create builds the object once (its constructor may be private if it befriends
// Singleton<T>) and everybody reaches it through Instance.

#include <memory>

namespace bp {

template <class T> class Singleton {
public:
    Singleton() = delete;

    // Replaces any previous object. Shared ownership lets a holder that cached the old object
    // (the Game locator) keep using it after Destroy or a second Create.
    static void Create() { _instance = std::shared_ptr<T>(new T()); }

    // Empty before the first Create and after Destroy.
    static const std::shared_ptr<T>& Instance() { return _instance; }

    static void Destroy() { _instance.reset(); }

private:
    static inline std::shared_ptr<T> _instance;
};

} // namespace bp
