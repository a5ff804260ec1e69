#pragma once
// Object templates: factories that build a hierarchy of objects and components and set their
// scene values. Instantiate builds one under a parent, keeping the template's local position,
// rotation and scale; Awake/OnEnable run only once the whole copy stands.

#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder build, bool rectTransform = false)
        : m_name(std::move(name)), m_build(std::move(build)), m_rect(rectTransform) {}

    const std::string& Name() const { return m_name; }
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    std::string m_name;
    Builder m_build;
    bool m_rect;
};

using TemplateRef = std::shared_ptr<const Template>;

inline GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr) {
    return tmpl.Instantiate(parent);
}
inline GameObject* Instantiate(const TemplateRef& tmpl, Transform* parent = nullptr) {
    return tmpl ? tmpl->Instantiate(parent) : nullptr;
}
// The copy's component of type T (on its root object), or null.
template <class T> T* Instantiate(const TemplateRef& tmpl, Transform* parent = nullptr) {
    GameObject* obj = Instantiate(tmpl, parent);
    return obj ? obj->GetComponent<T>() : nullptr;
}

} // namespace engine
