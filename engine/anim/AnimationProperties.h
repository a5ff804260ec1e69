#pragma once
// The properties a clip can animate, by name, each with a setter (and a getter) on the target
// object. Built in: "LocalPosition.x|y|z", "LocalScale.x|y|z", "LocalEulerAngles.x|y|z",
// "Active" (on at 0.5 and above) and "SpriteRenderer.Color.r|g|b|a". Other modules add theirs
// (UI colour alpha, canvas-group alpha, ...) with Register before their clips first play.

#include "engine/math/Vector.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// The three components of one vector, set together: a rotation is rebuilt once from all the
// animated angles, and an axis the clip does not animate keeps its value.
struct AnimatedVector {
    std::function<Vector3(GameObject&)> Get;
    std::function<void(GameObject&, const Vector3&)> Set;
};

struct AnimatedProperty {
    std::function<float(GameObject&)> Get;
    std::function<void(GameObject&, float)> Set;
    const AnimatedVector* Vector = nullptr; // set for the components of a vector
    int Component = -1;                     // 0, 1, 2 for x, y, z
};

class AnimationProperties {
public:
    using Getter = std::function<float(GameObject&)>;
    using Setter = std::function<void(GameObject&, float)>;
    using VectorGetter = std::function<Vector3(GameObject&)>;
    using VectorSetter = std::function<void(GameObject&, const Vector3&)>;

    // Registering a name again replaces what it does (clips that already found it follow).
    static void Register(std::string name, Getter get, Setter set);
    // Registers "<baseName>.x", ".y" and ".z".
    static void RegisterVector3(const std::string& baseName, VectorGetter get, VectorSetter set);
    // Null for a name nobody registered. The answer stays valid for the whole run.
    static const AnimatedProperty* Find(std::string_view name);
};

} // namespace engine
