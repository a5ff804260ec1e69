#include "analytics/GAWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace bp {

void GAWrapper::Awake() {
    if (s_instance) {
        engine::Destroy(GetGameObject());
        return;
    }
    s_instance = this;
    GetGameObject()->DontDestroyOnLoad();
}

void GAWrapper::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void GAWrapper::Record(std::string event) {
    m_events.push_back(std::move(event));
}

void GAWrapper::DE_Enter() {
    Record("design:enter");
}
void GAWrapper::OnProgressionStart(int level) {
    Record("progression:start:" + std::to_string(level));
}
void GAWrapper::OnProgressionComplete(int level) {
    Record("progression:complete:" + std::to_string(level));
}
void GAWrapper::OnProgressionFailScore(int level) {
    Record("progression:fail:" + std::to_string(level));
}
void GAWrapper::PE_ResetClickCount(int level, int count) {
    Record("progression:reset_count:" + std::to_string(level) + ":" + std::to_string(count));
}

std::vector<std::string> GAWrapper::TakeEvents() {
    std::vector<std::string> out;
    out.swap(m_events);
    return out;
}

} // namespace bp
