#include "framework/attributes/IntAttrValue.h"

#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <limits>

namespace bp {

IntAttrValue::IntAttrValue(std::string_view name, int32_t defaultValue) : Name(name), Default(defaultValue) {}

void IntAttrValue::SetValue(int32_t value) {
    m_value = value;
    engine::Settings::SetInt(Name, m_value);
    onChanged.Invoke(m_value);
}

void IntAttrValue::Add(int64_t amount) {
    using Limits = std::numeric_limits<int32_t>;
    // Clamping the amount first keeps the 64-bit sum itself from overflowing.
    const int64_t step = std::clamp<int64_t>(amount, -(int64_t(1) << 32), int64_t(1) << 32);
    SetValue(int32_t(std::clamp<int64_t>(m_value + step, Limits::min(), Limits::max())));
}

void IntAttrValue::Init() {
    m_value = engine::Settings::GetInt(Name, Default);
    SetValue(m_value);
}

void IntAttrValue::Refresh() {
    onChanged.Invoke(m_value);
}

} // namespace bp
