/*
 * Holds a text in memory and mirrors it to the settings store. SetValue() stores before it
 * notifies, and Init() ends through it; until then Value() is empty.
 */
#include "framework/attributes/StringAttrValue.h"

#include "engine/store/SettingsStore.h"

#include <utility>

namespace bp {

StringAttrValue::StringAttrValue(std::string_view name, std::string_view defaultValue)
    : Name(name), Default(defaultValue) {}

void StringAttrValue::SetValue(std::string value) {
    m_value = std::move(value);
    engine::Settings::SetString(Name, m_value);
    onChanged.Invoke(m_value);
}

void StringAttrValue::Init() {
    m_value = engine::Settings::GetString(Name, Default);
    SetValue(m_value);
}

void StringAttrValue::Refresh() {
    onChanged.Invoke(m_value);
}

} // namespace bp
