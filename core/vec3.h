#pragma once
// Three-component vectors shared by the show, the sky and the renderer:
// positions and velocities in metres, directions, and linear RGB colours.
// Plain value types; `Vec3` is the single-precision form the simulation and
// the GPU records use, `Vec3d` the double form the astronomy needs.

#include <cmath>

namespace vl {

template <typename T>
struct BasicVec3 {
    T x = 0, y = 0, z = 0;

    constexpr BasicVec3& operator+=(const BasicVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr BasicVec3& operator-=(const BasicVec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr BasicVec3& operator*=(T s) { x *= s; y *= s; z *= s; return *this; }
    friend constexpr BasicVec3 operator+(BasicVec3 a, const BasicVec3& b) { return a += b; }
    friend constexpr BasicVec3 operator-(BasicVec3 a, const BasicVec3& b) { return a -= b; }
    friend constexpr BasicVec3 operator-(const BasicVec3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr BasicVec3 operator*(BasicVec3 a, T s) { return a *= s; }
    friend constexpr BasicVec3 operator*(T s, BasicVec3 a) { return a *= s; }
    friend constexpr bool operator==(const BasicVec3&, const BasicVec3&) = default;
};

using Vec3 = BasicVec3<float>;
using Vec3d = BasicVec3<double>;

template <typename T>
constexpr T dot(const BasicVec3<T>& a, const BasicVec3<T>& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

template <typename T>
constexpr BasicVec3<T> cross(const BasicVec3<T>& a, const BasicVec3<T>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <typename T>
T length(const BasicVec3<T>& v) { return std::sqrt(dot(v, v)); }

// The zero vector stays zero rather than becoming NaN.
template <typename T>
BasicVec3<T> normalize(const BasicVec3<T>& v) {
    const T len = length(v);
    return len > T(0) ? v * (T(1) / len) : v;
}

} // namespace vl
