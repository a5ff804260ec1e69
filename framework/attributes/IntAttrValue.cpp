/*
 * Holds an integer in memory and mirrors it to the settings store. Init() finishes through
 * SetValue(), so loading notifies subscribers too; before that Value() is 0.
 */
#include "framework/attributes/IntAttrValue.h"

#include "engine/store/SettingsStore.h"

namespace bp {

IntAttrValue::IntAttrValue(std::string_view name, int32_t defaultValue) : Name(name), Default(defaultValue) {}

void IntAttrValue::SetValue(int32_t value) {
    m_value = value;
    engine::Settings::SetInt(Name, m_value);
    onChanged.Invoke(m_value);
}

void IntAttrValue::Init() {
    m_value = engine::Settings::GetInt(Name, Default);
    SetValue(m_value);
}

void IntAttrValue::Refresh() {
    onChanged.Invoke(m_value);
}

} // namespace bp
