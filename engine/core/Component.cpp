#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return m_gameObject->Name;
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    Redraw::Request();
    if (m_destroyed || !m_gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        m_gameObject->m_scene->Wake(this);
    } else if (m_onEnabled) {
        m_onEnabled = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return m_gameObject->m_scene->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    m_gameObject->m_scene->StopRoutine(this, id);
}

void Component::StopAllRoutines() {
    m_gameObject->m_scene->StopRoutines(this);
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
    m_gameObject->m_scene->Invoke(this, std::move(name), delaySeconds, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    m_gameObject->m_scene->CancelInvoke(this, name, false);
}

void Component::CancelInvoke() {
    m_gameObject->m_scene->CancelInvoke(this, {}, true);
}

bool Component::IsInvoking(std::string_view name) const {
    return m_gameObject->m_scene->IsInvoking(this, name);
}

} // namespace engine
