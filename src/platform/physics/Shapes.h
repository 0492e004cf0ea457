#pragma once
// World-space shapes of the physics step and the exact tests between them: overlap depth and
// normal for every pair of shapes, and ray hits. Kept free of components so the step can run them
// on its flat arrays and tests can check the geometry directly.
#include "platform/core/Math.h"

namespace hr::physics {

struct SphereShape {
    Vec3 center;
    float radius = 0;
};

// An oriented box: unit axes (the object's rotation) and half edge lengths along them.
struct BoxShape {
    Vec3 center;
    Vec3 axis[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    Vec3 half;
};

// How far two shapes overlap. `depth` is signed: positive is penetration, negative a gap (exact
// for pairs with a sphere, a lower bound for two boxes). `normal` points from the first shape to
// the second; moving the second by normal * depth separates them. `point` lies in the overlap.
struct Overlap {
    float depth = -1;
    Vec3 normal;
    Vec3 point;
};

// `fallbackNormal` is used when the centres coincide and no direction is defined.
Overlap overlap(const SphereShape& a, const SphereShape& b, const Vec3& fallbackNormal);
// A sphere whose centre is inside the box leaves through the nearest face; with `sideways`, the
// nearest of the faces on the box's four sides (all but the two whose axis is nearest the
// vertical), for a body that walks on the ground and must not leave through the floor.
Overlap overlap(const BoxShape& a, const SphereShape& b, bool sideways = false);
Overlap overlap(const SphereShape& a, const BoxShape& b, bool sideways = false);
// Separating-axis test over the 15 axes of two oriented boxes; the normal is the axis of least
// overlap, and the point the midpoint of each box's point nearest the other's centre.
Overlap overlap(const BoxShape& a, const BoxShape& b);

// Distance along a unit-length ray to the shape's surface, when it is hit within [0, maxDistance].
// A ray that starts inside the shape does not hit it, so a caster never hits its own collider.
bool raycast(const Ray& ray, const SphereShape& s, float maxDistance, float& distance);
bool raycast(const Ray& ray, const BoxShape& b, float maxDistance, float& distance);

// Half extents of the world-axis box around an oriented box.
Vec3 boxExtents(const BoxShape& b);

}  // namespace hr::physics
