#pragma once
// An integer kept under one key of the settings store: every write goes to the store at once and
// is announced to the subscribers.

#include "framework/core/Callback.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bp {

class IntAttrValue {
    int32_t m_value = 0;

public:
    CallbackList<int32_t> onChanged;
    std::string Name;
    int32_t Default;

    // Touches neither the store nor the value; the owner may still change Default before Init.
    IntAttrValue(std::string_view name, int32_t defaultValue);

    int32_t Value() const { return m_value; }
    // Writes the store and notifies even when the value is unchanged.
    void SetValue(int32_t value);
    // Adds to the value, held at the limits of a 32-bit integer rather than wrapping.
    void Add(int64_t amount);

    // Loads the stored value (Default when absent) and writes it back, so the key exists from the
    // first launch on, then notifies.
    void Init();
    // Notifies the current value; the store is left alone.
    void Refresh();
};

} // namespace bp
