#pragma once
// A text kept under one key of the settings store: every write goes to the store at once and is
// announced to the subscribers.

#include "framework/core/Callback.h"

#include <string>
#include <string_view>

namespace bp {

class StringAttrValue {
    std::string m_value;

public:
    CallbackList<const std::string&> onChanged;
    std::string Name;
    std::string Default;

    // Touches neither the store nor the value; the owner may still change Default before Init.
    StringAttrValue(std::string_view name, std::string_view defaultValue);

    const std::string& Value() const { return m_value; }
    // Writes the store and notifies even when the value is unchanged.
    void SetValue(std::string value);

    // Loads the stored text (Default when absent) and writes it back, then notifies.
    void Init();
    // Notifies the current value; the store is left alone.
    void Refresh();
};

} // namespace bp
