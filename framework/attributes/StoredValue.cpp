#include "framework/attributes/StoredValue.h"

#include "engine/store/SettingsStore.h"
#include "framework/attributes/StoredInt.h"

namespace bp {

bool SwitchForm::Read(const std::string& key, bool defaultValue) {
    return ReadStoredInt(key, defaultValue ? 1 : 0) != 0;
}
void SwitchForm::Write(const std::string& key, bool value) {
    engine::Settings::SetInt(key, value ? 1 : 0);
}

int32_t IntForm::Read(const std::string& key, int32_t defaultValue) {
    return ReadStoredInt(key, defaultValue);
}
void IntForm::Write(const std::string& key, int32_t value) {
    engine::Settings::SetInt(key, value);
}

std::string TextForm::Read(const std::string& key, const std::string& defaultValue) {
    return engine::Settings::GetString(key, defaultValue);
}
void TextForm::Write(const std::string& key, const std::string& value) {
    engine::Settings::SetString(key, value);
}

} // namespace bp
