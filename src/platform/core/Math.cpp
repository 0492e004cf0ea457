#include "platform/core/Math.h"

#include <cmath>

namespace hr {

Quat Quat::angleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// angleAxis about one of the unit axes, to the bit: such an axis normalises to itself (its length
// is exactly 1), and an angle of exactly +0 gives exactly the identity (sin +0 = +0, cos +0 = 1).
// Most Euler turns are about one axis (a waddle, a spin), so this saves two of the three sine and
// cosine pairs and all three square roots.
Quat turnAboutUnitAxis(float degrees, const Vec3& axis) {
    if (degrees == 0.0f && !std::signbit(degrees)) return Quat::identity();  // +0, not -0
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}
}  // namespace

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    return turnAboutUnitAxis(yDeg, Vec3::up()) * turnAboutUnitAxis(xDeg, Vec3::right()) *
           turnAboutUnitAxis(zDeg, Vec3::forward());
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    if (r.lengthSquared() < 1e-12f) {
        // Looking straight along `up`: any right vector perpendicular to f will do.
        r = cross(Vec3::forward(), f);
        if (r.lengthSquared() < 1e-12f) r = Vec3::right();
    }
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    Vec3 f = (*this) * Vec3::forward();
    Vec3 u = (*this) * Vec3::up();
    Vec3 r = (*this) * Vec3::right();
    float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float xr = std::asin(sx);
    float yr, zr;
    if (std::fabs(sx) < 0.9999f) {
        yr = std::atan2(f.x, f.z);
        zr = std::atan2(r.y, u.y);
    } else {
        yr = std::atan2(-r.z, r.x);
        zr = 0;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    };
    return {wrap(xr * kRadToDeg), wrap(yr * kRadToDeg), wrap(zr * kRadToDeg)};
}

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return q.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= 1e-6f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace hr
