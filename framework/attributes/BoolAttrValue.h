#pragma once
// A switch kept under one key of the settings store as the integer 1 or 0 (any non-zero integer
// reads as true); every write goes to the store at once and is announced to the subscribers.

#include "framework/core/Callback.h"

#include <string>
#include <string_view>

namespace bp {

class BoolAttrValue {
    bool m_value = false;

public:
    CallbackList<bool> onChanged;
    std::string Name;
    bool Default;

    // Touches neither the store nor the value; the owner may still change Default before Init.
    BoolAttrValue(std::string_view name, bool defaultValue);

    bool Value() const { return m_value; }
    // Writes the store and notifies even when the value is unchanged.
    void SetValue(bool value);

    // Loads the stored value (Default when absent) and writes it back as 1 or 0, then notifies.
    void Init();
    // Notifies the current value; the store is left alone.
    void Refresh();
};

} // namespace bp
