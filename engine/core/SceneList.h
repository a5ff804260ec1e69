#pragma once
// "Every live component of this class in this scene." A class that wants the list derives from
// Listed<Itself>: the scene keeps one list per such class, in creation order, adding a component
// (or one of a derived class) when it is attached and dropping it when it is destroyed. Each
// scene has its own lists, so two Worlds never see each other's components.
//
//     class Camera : public Component, public Listed<Camera> { ... };
//     for (Camera* camera : Camera::All(&scene)) ...

#include <cstddef>
#include <iterator>
#include <limits>
#include <vector>

namespace engine {

class Component;
class Scene;

namespace detail {
inline constexpr size_t kNoList = std::numeric_limits<size_t>::max();
size_t NewListSlot();
template <class T> size_t ListSlot() {
    static const size_t slot = NewListSlot();
    return slot;
}
// A scene's list in one slot; an empty one for no scene.
const std::vector<Component*>& ListOf(const Scene* scene, size_t slot);
const Scene* RunningScene();
} // namespace detail

// A scene's list seen as T*. Like the vector under it, it is not to be walked while the walk may
// add or destroy components of the class: copy it first (ToVector, or Refs) where game code runs.
template <class T> class ComponentList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        Iterator() = default;
        explicit Iterator(std::vector<Component*>::const_iterator at) : m_at(at) {}
        T* operator*() const { return static_cast<T*>(*m_at); }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_at == b.m_at; }

    private:
        std::vector<Component*>::const_iterator m_at;
    };

    explicit ComponentList(const std::vector<Component*>& items) : m_items(&items) {}
    Iterator begin() const { return Iterator(m_items->begin()); }
    Iterator end() const { return Iterator(m_items->end()); }
    size_t size() const { return m_items->size(); }
    bool empty() const { return m_items->empty(); }
    T* operator[](size_t i) const { return static_cast<T*>((*m_items)[i]); }
    std::vector<T*> ToVector() const { return {begin(), end()}; }

private:
    const std::vector<Component*>* m_items;
};

template <class Self> class Listed {
public:
    using ListedAs = Self;
    // The running World's scene, or a given one.
    static ComponentList<Self> All() { return All(detail::RunningScene()); }
    static ComponentList<Self> All(const Scene* scene) {
        return ComponentList<Self>(detail::ListOf(scene, detail::ListSlot<Self>()));
    }
};

} // namespace engine
