#pragma once
// Layers (0..31, one per scene object) and masks of them for ray casts and cameras, with
// optional names that the app gives its layers.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int LayerCount = 32;

    int Value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int value) : Value(value) {}
    constexpr operator int() const { return Value; }

    static constexpr LayerMask Everything() { return LayerMask{~0}; }
    static constexpr LayerMask Nothing() { return LayerMask{0}; }
    static constexpr LayerMask Of(int layer) { return Valid(layer) ? LayerMask{Bit(layer)} : Nothing(); }

    constexpr bool Contains(int layer) const { return Valid(layer) && (Value & Bit(layer)) != 0; }
    constexpr LayerMask With(int layer) const { return Valid(layer) ? LayerMask{Value | Bit(layer)} : *this; }
    constexpr LayerMask Without(int layer) const {
        return Valid(layer) ? LayerMask{Value & ~Bit(layer)} : *this;
    }

    // Names: layer 0 is "Default"; unnamed layers have an empty name. Unknown names give -1
    // (NameToLayer) or add nothing to a mask (GetMask).
    static void SetLayerName(int layer, std::string name);
    static std::string LayerToName(int layer);
    static int NameToLayer(std::string_view name);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

private:
    static constexpr bool Valid(int layer) { return layer >= 0 && layer < LayerCount; }
    static constexpr int Bit(int layer) { return static_cast<int>(uint32_t{1} << layer); }
};

} // namespace engine
