#pragma once
// The base of every board view and the one-operation listener interfaces the views implement.
// Only the hooks named by the concrete views do anything; the rest are empty by design, so a
// view can be wired to any event source without caring which events it uses.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

#include <string>

namespace bp {

using engine::GameObject;
using engine::Vector3Int;

enum class SkinType : int32_t { Blocks = 0, Backgrounds = 1 };
enum class PushableAnimationType : int32_t { Default = 0, Spawn = 1, Dispense = 2, Pushed = 3, OnBelt = 4 };

// Scene-object handles passed to the hooks; the game always passes null.
using Entity = GameObject*;
using Contexts = GameObject*;

class IView {
public:
    virtual ~IView() = default;
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual GameObject* GetViewObject() const = 0;
    virtual void Link(Contexts contexts, Entity entity) = 0;
};

class IButtonPressedListener {
public:
    virtual ~IButtonPressedListener() = default;
    virtual void OnButtonPressed(Entity entity) = 0;
};
class IButtonReleasedListener {
public:
    virtual ~IButtonReleasedListener() = default;
    virtual void OnButtonReleased(Entity entity) = 0;
};
class IChargesListener {
public:
    virtual ~IChargesListener() = default;
    virtual void OnCharges(Entity entity, int32_t value) = 0;
};
class IAnySkinSelectedListener {
public:
    virtual ~IAnySkinSelectedListener() = default;
    virtual void OnAnySkinSelected(Entity entity, SkinType type, const std::string& id) = 0;
};
class IPlayButtonReleasedAnimationListener {
public:
    virtual ~IPlayButtonReleasedAnimationListener() = default;
    virtual void OnPlayButtonReleasedAnimation(Entity entity) = 0;
};
class IAnyHintPositionListener {
public:
    virtual ~IAnyHintPositionListener() = default;
    virtual void OnAnyHintPosition(Entity entity, const Vector3Int& value) = 0;
};
class IAnyHintPositionRemovedListener {
public:
    virtual ~IAnyHintPositionRemovedListener() = default;
    virtual void OnAnyHintPositionRemoved(Entity entity) = 0;
};
class IPosition3IntListener {
public:
    virtual ~IPosition3IntListener() = default;
    virtual void OnPosition3Int(Entity entity, const Vector3Int& value) = 0;
};
class IAnimationListener {
public:
    virtual ~IAnimationListener() = default;
    virtual void OnAnimation(Entity entity, const Vector3Int& direction,
                             PushableAnimationType animationType) = 0;
};
class IConsumerListener {
public:
    virtual ~IConsumerListener() = default;
    virtual void OnConsumer(Entity entity, int32_t amount) = 0;
};
class IGameDestroyedListener {
public:
    virtual ~IGameDestroyedListener() = default;
    virtual void OnDestroyed(Entity entity) = 0;
};

class ViewComponent : public engine::Component, public IView {
public:
    std::string GetName() const override { return GetGameObject()->Name; }
    void SetName(const std::string& name) override { GetGameObject()->Name = name; }
    GameObject* GetViewObject() const override { return GetGameObject(); }
    void Link(Contexts, Entity) override {}
    virtual void OnDestroyed(Entity) {}
    virtual void Cleanup(bool /*isPooled*/) {}
    Entity LinkedEntity() const { return nullptr; }
};

class LevelObjectView : public ViewComponent, public IGameDestroyedListener, public IPosition3IntListener {
public:
    void Link(Contexts, Entity) override {}
    void OnDestroyed(Entity) override {}
    void OnPosition3Int(Entity, const Vector3Int&) override {}
    void PositionAdjustment(PushableAnimationType) {}
    void SnapPos() {}
    void OnTweenEnd() {}
};

class FloorView : public ViewComponent {
public:
    void Link(Contexts, Entity) override {}
};

// No code creates it; kept as the view of a plain cell.
class CellView : public ViewComponent {
public:
    void Link(Contexts, Entity) override {}
};

} // namespace bp
