/*
 * Supplies the arithmetic that the rotation, transform and input code is built on, as plain values
 * that own nothing and can be copied freely. Vectors and rectangles start at zero, while a colour
 * starts as opaque white. Equality compares components exactly, so computed floats call for a
 * tolerance such as math::Approximately. The Lerp functions of vectors and colours follow t
 * outside 0 to 1, whereas math::Lerp clamps it. The hashes at the end let the integer vectors
 * serve as keys in unordered containers.
 */
#pragma once
// Small value types of the engine: float and integer vectors, colours and rectangles.

#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // With t = 1.5, going from 0 to 10 gives 15, which lets overshooting eases work.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    // Index 0 is x and 1 is y; any other index selects z, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Saves the square root when only comparing lengths; the limit must then be squared too, as
    // 1e-10 stands for a length of 1e-5.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A vector of length 1e-5 or less gives zero rather than a noisy direction, so callers can
    // test the result for zero.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters, as swapping the arguments flips the sign. Up × Forward gives Right, which
    // LookRotation depends on.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, unlike Dot, which sums the products.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    // These three fix the axis convention: y up, z forward, x right. LookRotation and the Euler
    // order assume it.
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
};
constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

// Has no constructors, so braces fill it in order. The matrix code sets w to 1 for points and 0
// for directions.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

// Ordering compares x first, then y, so (1, 9) comes before (2, 0).
struct Vector2Int {
    int32_t x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2Int&) const = default;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=>
    constexpr auto operator<=>(const Vector2Int&) const = default;
};

// Sums and products stay in 32-bit signed integers, where overflow is undefined. Ordering goes by
// x, then y, then z.
struct Vector3Int {
    int32_t x = 0, y = 0, z = 0;
    constexpr Vector3Int() = default;
    constexpr Vector3Int(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3Int operator+(const Vector3Int& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(const Vector3Int& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3Int operator*(int32_t s) const { return {x * s, y * s, z * s}; }
    Vector3Int& operator+=(const Vector3Int& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3Int&) const = default;
    constexpr auto operator<=>(const Vector3Int&) const = default;
    // The casts are needed because braces reject narrowing. Whole numbers are exact up to 16777216
    // in size; larger ones may round.
    constexpr Vector3 ToVector3() const { return {float(x), float(y), float(z)}; }
};

// White as the default leaves the other colour unchanged when multiplied. Results are not clamped
// to 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        // 0xFF8000 gives r = 1, g = 128/255 (about 0.502) and b = 0. Bits above the low 24 are
        // ignored, so alpha comes only from its own parameter.
        return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f,
                float(rgb & 0xff) / 255.f, alpha};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both. A negative width or height contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    // distance is a true length only while direction has length 1, which nothing here enforces.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace math {
inline constexpr float Pi = 3.14159265358979f;
// The standard trigonometric functions work in radians while the engine's angles are in degrees,
// so convert on the way in and out.
inline constexpr float Deg2Rad = Pi / 180.f;
inline constexpr float Rad2Deg = 180.f / Pi;
// NaN fails both comparisons and passes through unchanged.
inline constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Expects lo <= hi.
inline constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The tolerance is absolute. From 128 upwards neighbouring floats are more than 1e-5 apart, so the
// default eps then amounts to exact equality.
inline bool Approximately(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}
} // namespace math

} // namespace engine

template <> struct std::hash<engine::Vector2Int> {
    size_t operator()(const engine::Vector2Int& v) const noexcept {
        // Puts x in the high half and y in the low half, so different vectors give different
        // 64-bit keys. Going through uint32_t stops a negative y from spreading sign bits over x:
        // (1, -1) packs to 0x00000001FFFFFFFF.
        return std::hash<uint64_t>{}((uint64_t(uint32_t(v.x)) << 32) | uint32_t(v.y));
    }
};
template <> struct std::hash<engine::Vector3Int> {
    size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Three 32-bit values cannot fit in 64 bits, so the fields overlap. Components from 0 to
        // 2097151 get distinct keys; beyond that or below zero keys can coincide, as x = 0 and x =
        // 4194304 do with equal y and z. Containers then tell them apart by operator==.
        return std::hash<uint64_t>{}((uint64_t(uint32_t(v.x)) << 42) ^ (uint64_t(uint32_t(v.y)) << 21) ^
                                     uint32_t(v.z));
    }
};
