/*
 * Holds a switch in memory and mirrors it to the settings store. SetValue() updates the member,
 * then the store, then the subscribers; Value() is false until Init() or SetValue() runs.
 */
#include "framework/attributes/BoolAttrValue.h"

#include "engine/store/SettingsStore.h"

namespace bp {

BoolAttrValue::BoolAttrValue(std::string_view name, bool defaultValue) : Name(name), Default(defaultValue) {}

void BoolAttrValue::SetValue(bool value) {
    m_value = value;
    engine::Settings::SetInt(Name, m_value ? 1 : 0);
    onChanged.Invoke(m_value);
}

void BoolAttrValue::Init() {
    m_value = engine::Settings::GetInt(Name, Default ? 1 : 0) != 0;
    SetValue(m_value);
}

void BoolAttrValue::Refresh() {
    onChanged.Invoke(m_value);
}

} // namespace bp
