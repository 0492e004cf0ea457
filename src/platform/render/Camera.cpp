/*
 * Derives matrices, culling planes and conversions between screen and world from the object's
 * pose, the lens settings and the screen size. The frustum planes are read out of projection x
 * view, so culling follows the same matrices. The frustum is cached with the inputs it was made
 * from, while the other results are computed on each call. Attaching registers the camera with the
 * render world and detaching removes it.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace hr {
namespace {
using Mat4 = std::array<float, 16>;

Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Column-major: element (row, c) sits at c * 4 + row. Applied to a vector, b acts
            // first.
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

Plane normalize(Plane p) {
    float len = p.normal.length();
    if (len > 0) {
        p.normal = p.normal / len;
        // Scaled along with the normal so the plane itself stays put and dot(normal, p) + d
        // becomes a distance.
        p.d /= len;
    }
    return p;
}
}  // namespace

void Camera::onAttach() { world().render().addCamera(*this); }
void Camera::onDetach() { world().render().removeCamera(*this); }

float Camera::aspect() const {
    Vec2 s = world().input().screenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    // Inverse of the camera pose, then a flip of z: the camera looks along its +z, GL along -z.
    Quat inv = gameObject().rotation().conjugate();
    Vec3 p = gameObject().position();
    Vec3 r = inv * Vec3::right(), u = inv * Vec3::up(), f = inv * Vec3::forward();
    Vec3 t = inv * (-p);
    return {r.x, r.y, -r.z, 0, u.x, u.y, -u.z, 0, f.x, f.y, -f.z, 0, t.x, t.y, -t.z, 1};
}

Mat4 Camera::projectionMatrix() const {
    float a = aspect();
    float n = nearClip, f = farClip;
    if (orthographic) {
        float h = orthographicSize, w = h * a;
        return {1 / w, 0, 0, 0, 0, 1 / h, 0, 0, 0, 0, -2 / (f - n), 0, 0, 0, -(f + n) / (f - n), 1};
    }
    float t = 1.0f / std::tan(fieldOfView * kDegToRad * 0.5f);
    // The -1 puts the view-space depth -z into w for the perspective divide. At z = -n the result
    // is -1, at z = -f it is 1.
    return {t / a, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
}

Mat4 Camera::viewProjectionMatrix() const { return multiply(projectionMatrix(), viewMatrix()); }

Frustum Camera::frustum() const {
    FrustumCache& c = frustumCache_;
    const FrustumInputs now{
        gameObject().poseVersion(), aspect(), fieldOfView, nearClip, farClip, orthographic, orthographicSize};
    // Whatever computeFrustum comes to depend on must also be in FrustumInputs, or a change to it
    // would leave stale planes here.
    if (!c.valid || c.inputs != now) {
        c.frustum = computeFrustum();
        c.inputs = now;
        c.valid = true;
    }
    return c.frustum;
}

Frustum Camera::computeFrustum() const {
    Mat4 m = viewProjectionMatrix();
    auto row = [&](int r) { return std::array<float, 4>{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto plane = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float sign) {
        return normalize(
            Plane{{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]}, a[3] + sign * b[3]});
    };
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. Since w + x >= 0
    // is row 3 plus row 0, each sum or difference of rows is a plane facing inwards.
    return Frustum{{plane(r3, r0, 1), plane(r3, r0, -1), plane(r3, r1, 1), plane(r3, r1, -1),
                    plane(r3, r2, 1), plane(r3, r2, -1)}};
}

ScreenSizer Camera::screenSizer() const {
    const GameObject& o = gameObject();
    ScreenSizer s;
    s.position = o.position();
    s.forward = o.rotation() * Vec3::forward();
    s.orthographic = orthographic;
    s.scale = orthographic ? 1.0f / std::max(orthographicSize, 1e-6f)
                           : 1.0f / std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
    return s;
}

Ray Camera::screenPointToRay(Vec2 sp) const {
    Vec2 size = world().input().screenSize();
    float nx = size.x > 0 ? 2 * sp.x / size.x - 1 : 0;
    float ny = size.y > 0 ? 2 * sp.y / size.y - 1 : 0;
    Quat rot = gameObject().rotation();
    Vec3 pos = gameObject().position();
    if (orthographic) {
        Vec3 offset{nx * orthographicSize * aspect(), ny * orthographicSize, 0};
        return {pos + rot * offset, rot * Vec3::forward()};
    }
    float t = std::tan(fieldOfView * kDegToRad * 0.5f);
    // A direction to the plane one unit ahead: at 60 degrees the top centre of the screen gives
    // (0, 0.577, 1), which is 30 degrees up.
    Vec3 dir{nx * t * aspect(), ny * t, 1};
    return {pos, (rot * dir).normalized()};
}

Vec3 Camera::worldToScreenPoint(const Vec3& w) const {
    Vec2 size = world().input().screenSize();
    Vec3 local = gameObject().rotation().conjugate() * (w - gameObject().position());
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        float t = std::tan(fieldOfView * kDegToRad * 0.5f);
        // Avoids dividing by zero for a point level with the camera. Behind it z stays negative,
        // which mirrors x and y, so a caller has to look at the returned z.
        float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
        nx = local.x / (z * t * aspect());
        ny = local.y / (z * t);
    }
    return {(nx + 1) * 0.5f * size.x, (ny + 1) * 0.5f * size.y, local.z};
}

}  // namespace hr
