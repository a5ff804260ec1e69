/*
 * Holds the table that turns a property name into functions reading and writing a float on an
 * object. A vector is entered as three float properties that point back to one shared
 * AnimatedVector, so a caller can set a single component or gather several and set the vector
 * once. The built-in names are entered when the table is first used; Register and RegisterVector3
 * add to it or refill existing entries in place, which keeps pointers from Find good.
 */
#include "engine/anim/AnimationProperties.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

#include <map>
#include <memory>

namespace engine {

namespace {

struct Registry {
    // Entries are never removed or moved: clips keep pointers to them.
    std::map<std::string, std::unique_ptr<AnimatedProperty>, std::less<>> properties;
    std::map<std::string, std::unique_ptr<AnimatedVector>, std::less<>> vectors;

    // Finds or creates the entry. A name used before gives back the same object, so callers
    // overwrite its fields and never replace the object itself.
    AnimatedProperty& Slot(std::string name) {
        auto& p = properties[std::move(name)];
        if (!p) p = std::make_unique<AnimatedProperty>();
        return *p;
    }

    void AddVector(const std::string& base, AnimationProperties::VectorGetter get,
                   AnimationProperties::VectorSetter set) {
        auto& v = vectors[base];
        if (!v) v = std::make_unique<AnimatedVector>();
        v->Get = std::move(get);
        v->Set = std::move(set);
        // The lambdas below keep this raw pointer. It stays good because the map owns the
        // AnimatedVector through a unique_ptr, and registering the base name again refills the
        // same object.
        AnimatedVector* owner = v.get();
        const char* axes[3] = {".x", ".y", ".z"};
        for (int i = 0; i < 3; ++i) {
            AnimatedProperty& p = Slot(base + axes[i]);
            p.Get = [owner, i](GameObject& go) { return owner->Get(go)[i]; };
            // Setting one component alone costs a read and a write of the whole vector. SampleClip
            // avoids this by going through Vector and Component instead.
            p.Set = [owner, i](GameObject& go, float value) {
                Vector3 now = owner->Get(go);
                now[i] = value;
                owner->Set(go, now);
            };
            p.Vector = owner;
            p.Component = i;
        }
    }

    Registry() {
        AddVector(
            "LocalPosition", [](GameObject& go) { return go.GetTransform()->LocalPosition(); },
            [](GameObject& go, const Vector3& v) { go.GetTransform()->SetLocalPosition(v); });
        AddVector(
            "LocalScale", [](GameObject& go) { return go.GetTransform()->LocalScale(); },
            [](GameObject& go, const Vector3& v) { go.GetTransform()->SetLocalScale(v); });
        AddVector(
            "LocalEulerAngles", [](GameObject& go) { return go.GetTransform()->LocalEulerAngles(); },
            [](GameObject& go, const Vector3& v) { go.GetTransform()->SetLocalEulerAngles(v); });

        AnimatedProperty& active = Slot("Active");
        active.Get = [](GameObject& go) { return go.ActiveSelf() ? 1.f : 0.f; };
        active.Set = [](GameObject& go, float v) { go.SetActive(v >= 0.5f); };

        const char* channels[4] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            AnimatedProperty& p = Slot(std::string("SpriteRenderer.Color.") + channels[i]);
            p.Get = [i](GameObject& go) {
                auto* r = go.GetComponent<SpriteRenderer>();
                // An object without a SpriteRenderer reads as 0 and ignores writes.
                if (!r) return 0.f;
                const Color& c = r->Color;
                return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a;
            };
            p.Set = [i](GameObject& go, float v) {
                auto* r = go.GetComponent<SpriteRenderer>();
                if (!r) return;
                Color& c = r->Color;
                (i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a) = v;
            };
        }
    }
};

Registry& Get() {
    // Built on the first call, so registering from another file's static initialiser works
    // whatever the order of initialisation.
    static Registry registry;
    return registry;
}

} // namespace

void AnimationProperties::Register(std::string name, Getter get, Setter set) {
    AnimatedProperty& p = Get().Slot(std::move(name));
    p.Get = std::move(get);
    p.Set = std::move(set);
    // Cuts any earlier tie to a vector: if "LocalPosition.x" is registered again as a plain float,
    // SampleClip must call the new Set and not gather the value for the old vector.
    p.Vector = nullptr;
    p.Component = -1;
}

void AnimationProperties::RegisterVector3(const std::string& baseName, VectorGetter get, VectorSetter set) {
    Get().AddVector(baseName, std::move(get), std::move(set));
}

const AnimatedProperty* AnimationProperties::Find(std::string_view name) {
    auto& props = Get().properties;
    // The map's std::less<> allows this lookup by string_view without building a std::string.
    auto it = props.find(name);
    return it == props.end() ? nullptr : it->second.get();
}

} // namespace engine
