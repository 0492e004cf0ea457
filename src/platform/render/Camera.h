#pragma once
// A camera: perspective (vertical field of view) or orthographic, a culling mask of layers and a
// depth that orders drawing. The main camera is the first active camera tagged "MainCamera".
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace hr {

struct Plane {
    Vec3 normal;
    float d = 0;  // points p with dot(normal, p) + d >= 0 are inside
};

struct Frustum {
    std::array<Plane, 6> planes;
    bool intersects(const Bounds& b) const {
        for (const Plane& p : planes) {
            // The box corner furthest along the plane normal.
            Vec3 v{p.normal.x >= 0 ? b.center.x + b.extents.x : b.center.x - b.extents.x,
                   p.normal.y >= 0 ? b.center.y + b.extents.y : b.center.y - b.extents.y,
                   p.normal.z >= 0 ? b.center.z + b.extents.z : b.center.z - b.extents.z};
            if (dot(p.normal, v) + p.d < 0) return false;
        }
        return true;
    }
};

// How large things look through a camera, worked out once per frame: the share of the view's
// height that a sphere takes.
struct ScreenSizer {
    Vec3 position, forward;
    float scale = 1;  // 1 / tan(half the field of view), or 1 / the orthographic half height
    bool orthographic = false;
    // The bounds' enclosing sphere, as a share of the view's height (1 fills it).
    float screenSize(const Bounds& b) const {
        const float radius = b.extents.length();
        if (orthographic) return radius * scale;
        const float depth = dot(b.center - position, forward);
        return depth > radius ? radius * scale / depth : 1e9f;  // reaching past the eye: as large as can be
    }
};

class Camera final : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float depth = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Color clearColor{0.45f, 0.75f, 0.95f, 1};
    bool clearDepthOnly = false;  // an overlay camera keeps the colour of cameras drawn before it

    void onAttach() override;
    void onDetach() override;

    float aspect() const;  // from the screen size
    // Worked out again only when the pose, the screen's shape or a setting it is made from changed.
    Frustum frustum() const;
    ScreenSizer screenSizer() const;
    // Column-major 4x4 matrices.
    std::array<float, 16> viewMatrix() const;
    std::array<float, 16> projectionMatrix() const;
    // projection x view: world space to clip space.
    std::array<float, 16> viewProjectionMatrix() const;
    // A ray from the camera through a screen point in pixels (origin at the bottom left).
    Ray screenPointToRay(Vec2 screenPoint) const;
    // Screen pixels (x, y) and the distance in front of the camera (z).
    Vec3 worldToScreenPoint(const Vec3& world) const;

private:
    // What a frustum is made from.
    struct FrustumInputs {
        uint32_t poseVersion = 0;
        float aspect = 0, fieldOfView = 0, nearClip = 0, farClip = 0;
        bool orthographic = false;
        float orthographicSize = 0;
        bool operator==(const FrustumInputs&) const = default;
    };
    // The last frustum and what it was made from. A copy of the camera starts without one: its
    // object is another, with a pose version of its own.
    struct FrustumCache {
        FrustumCache() = default;
        FrustumCache(const FrustumCache&) {}
        FrustumCache& operator=(const FrustumCache&) {
            valid = false;
            return *this;
        }
        bool valid = false;
        FrustumInputs inputs;
        Frustum frustum;
    };
    mutable FrustumCache frustumCache_;
    Frustum computeFrustum() const;
};

}  // namespace hr
