/*
 * Builds rotations, takes them apart again, and turns them into the matrices that carry points
 * between spaces. Rotations made from angles pass through AngleAxis, and those made from
 * directions through LookRotation. TRS then uses the quaternion-times-vector product to rotate the
 * three axes into matrix columns. That product, Slerp, Angle and EulerAngles rely on unit-length
 * input and do not check it, which is why the constructing and blending code normalises.
 * Degenerate input to Normalized, LookRotation or Inverse gives the identity instead of a division
 * by zero.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>

namespace engine {

using math::Deg2Rad;
using math::Rad2Deg;

// Half the angle goes into the quaternion because the vector product applies it twice. 90 degrees
// about y gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 a = axis.Normalized();
    float h = degrees * Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

// Products apply their right-hand factor first, so swapping factors changes the result and breaks
// EulerAngles, which inverts exactly this order. Euler(0, 90, 0) turns +z onto +x.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied to a vector: first about z, then x, then y.
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return {};
    return {x / n, y / n, z / n, w / n};
}

// Expands q * v * inverse(q) to v + 2w(u × v) + 2u × (u × v), with t holding the doubled cross
// product. This equals a pure rotation only for a unit quaternion.
Vector3 Quaternion::operator*(const Vector3& v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    // Normalized returns zero for a very short vector, so this catches a missing direction.
    if (f.SqrMagnitude() < 1e-10f) return {};
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {
        // forward is parallel to up: pick any right axis perpendicular to forward
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, f);
    }
    // The cross product shrinks as up nears forward, hence the normalising. u needs none, being
    // the product of two perpendicular unit vectors.
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes s as four times one component and divides by it. A positive trace means w
    // is above 0.5; otherwise the largest diagonal entry picks x, y or z, which keeps the divisor
    // well away from zero. Looking along -z gives the diagonal (-1, 1, -1), so the y branch runs
    // with s = 4 and yields (0, 1, 0, 0), a half turn.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation. Flipping b when the dot product is negative makes the blend
    // take the shorter way round.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0 = 1 - t, s1 = t;
    // sinom nears zero for almost equal rotations (under about 3.6 degrees apart), so those keep
    // the linear weights. From identity to 90 degrees about y with t = 1.5, the weights are about
    // -0.541 and 1.307, giving 135 degrees.
    if (cosom < 0.9995f) {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1 - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}
        .Normalized();
}

// The absolute value treats q and -q as equal, so the result lies between 0 and 180 degrees. The
// min keeps rounding above 1 from making acos return NaN.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return std::acos(std::min(d, 1.f)) * 2.f * Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    float sinx = 2.f * (w * x - y * z);
    // Rounding can push the sine slightly past ±1, where asin would return NaN.
    sinx = math::Clamp(sinx, -1.f, 1.f);
    float ex, ey, ez;
    ex = std::asin(sinx);
    // Near pitch ±90 degrees, yaw and roll turn about the same axis and cannot be told apart; the
    // else branch puts the whole turn into yaw and sets roll to 0. Pitch comes from asin, so
    // angles may differ from those given to Euler: (100, 0, 0) reads back as about (80, 180, 180),
    // the same rotation.
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0;
    }
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle would round to 360 after the
    // addition, so values that close to a full turn become 0.
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.f);
        if (r < 0) r += 360.f;
        if (r >= 359.9999f) r = 0;
        return r;
    };
    return {wrap(ex * Rad2Deg), wrap(ey * Rad2Deg), wrap(ez * Rad2Deg)};
}

// Scales first, then rotates, then translates. Each column is a rotated axis times its scale, and
// the last column is the translation.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4x4 out;
    Vector3 cx = r * Vector3{1, 0, 0} * s.x;
    Vector3 cy = r * Vector3{0, 1, 0} * s.y;
    Vector3 cz = r * Vector3{0, 0, 1} * s.z;
    float v[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
    std::copy(v, v + 16, out.m);
    return out;
}

// Maps view space looking down -z to clip space, with depth -1 at the near plane and +1 at the far
// plane after the divide.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4x4 out;
    float cot = 1.f / std::tan(fovYDeg * Deg2Rad * 0.5f);
    // A new matrix is the identity; its last diagonal 1 must go, so that w becomes exactly -z.
    std::fill(out.m, out.m + 16, 0.f);
    out.At(0, 0) = cot / aspect;
    out.At(1, 1) = cot;
    out.At(2, 2) = (f + n) / (n - f);
    out.At(2, 3) = 2.f * f * n / (n - f);
    out.At(3, 2) = -1.f;
    return out;
}

// Keeps the identity's last row, so w stays 1 and no divide is needed. With l = 0 and r = 1920, x
// = 960 maps to 0.
Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 out;
    out.At(0, 0) = 2.f / (r - l);
    out.At(1, 1) = 2.f / (t - b);
    out.At(2, 2) = -2.f / (f - n);
    out.At(0, 3) = -(r + l) / (r - l);
    out.At(1, 3) = -(t + b) / (t - b);
    out.At(2, 3) = -(f + n) / (f - n);
    return out;
}

// The right-hand matrix acts first on a vector, so a parent's matrix goes on the left of its
// child's.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += At(r, k) * o.At(k, c);
            out.At(r, c) = s;
        }
    return out;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    // A point on the camera plane has w near 0; the small substitute avoids dividing by zero.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

// Drops w, which is right for matrices whose last row is 0, 0, 0, 1, such as those from TRS.
// Projections need MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

// With w = 0 the translation drops out, while rotation and scale still apply.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    Vector4 r = *this * Vector4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

// Fills inv with the transposed cofactors, then divides by the determinant. This handles
// projections as well as TRS matrices.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors already computed for the first column.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // A matrix that flattens space, such as one with a zero scale, gives the identity. So does a
    // uniform scale of 1e-7, whose determinant is 1e-21.
    if (std::fabs(det) < 1e-20f) return out;
    det = 1.f / det;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] * det;
    return out;
}

} // namespace engine
