#include "engine/store/SettingsStore.h"

namespace engine {

namespace {
struct SettingsState {
    SettingsStore* current = nullptr;
    std::unique_ptr<SettingsStore> fallback = MakeMemorySettingsStore();
};

SettingsState& State() {
    static SettingsState state;
    return state;
}
} // namespace

SettingsStore& Settings::Store() {
    SettingsState& state = State();
    return state.current ? *state.current : *state.fallback;
}

void Settings::Use(SettingsStore* store) {
    SettingsState& state = State();
    state.current = store;
    // Going back to the private store starts it empty, so a test cannot see another's values.
    if (!store) state.fallback->DeleteAll();
}

} // namespace engine
